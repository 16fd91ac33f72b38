#pragma once

// Connects the native methods of the Java classes UpdateHelper, Keltool, VoiceUitty, AppActivity
// and PellarLocalStorage to the app: fills their android::NativeCallbacks slots. The launch code
// calls it once at start-up, before the first frame; calling it again changes nothing.
//
// What each native method does:
// - UpdateHelper.showDialog(a, b, url): ToolService::updateVersion on the calling thread.
// - Keltool.cameraCallback(path): posts ToolService::cameraCallback(path) to the main thread.
// - Keltool.updateToast(): ToolService::updateToast on the calling thread.
// - VoiceUitty.encodeCharacters(text) / voiceIdentiFailure(): AudioService on the calling thread.
// - AppActivity's and PellarLocalStorage's methods: log lines only.
// The BluetoothUtils slots are filled when BlueService is first made, the LoginHelper slots by
// LoginService::init; both services exist before Java can have anything to report to them.
void registerNativeHandlers();
