/*
 * Routes calls arriving from Java to the services by filling the native callback slots with small
 * functions. These capture no service but look it up when Java calls, so registering creates none
 * of them. The camera result alone is moved to the main thread; the other handlers do their work,
 * or just log, on the thread that called.
 */
#include "platform/NativeHandlers.h"

#include <string>

#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/AudioJNI.h"
#include "platform/AudioService.h"
#include "platform/ToolService.h"

using engine::AndroidLog;

namespace {

// For the gamepad and joystick events, which have no effect in the app beyond this line.
void logOnly(const char* method) { engine::log("AppActivity %s", method); }

}  // namespace

void registerNativeHandlers() {
    android::NativeCallbacks* slots = android::NativeCallbacks::getInstance();

    slots->updateHelper.showDialog = [](const std::string& first, const std::string& second, const std::string& url) {
        ToolService::getInstance()->updateVersion(first, second, url);
    };

    // Java may call from any thread; the result is handled on the main thread at its next frame.
    slots->keltool.cameraCallback = [](const std::string& path) {
        // The posted function runs after this one has returned, when the referenced path may be
        // gone, so it carries its own string.
        std::string copy = path;
        engine::Director::getInstance()->postToMainThread(
            [copy] { ToolService::getInstance()->cameraCallback(copy); });
    };
    slots->keltool.updateToast = [] { ToolService::getInstance()->updateToast(); };

    slots->voiceUitty.encodeCharacters = [](const std::string& text) {
        engine::log("enter");
        // With no audio service the recognised text is dropped.
        if (AudioService* service = AudioService::getInstance()) service->encodeCharacters(text);
    };
    slots->voiceUitty.voiceIdentiFailure = [] {
        if (AudioService* service = AudioService::getInstance()) service->voiceIdentiFailure();
        AndroidLog::getInstance()->write(AndroidLog::Debug, kAudioLogTag, "VoiceUitty voiceIdentiFailure");
    };

    slots->appActivity.gamePadkeyDown = [] { logOnly("gamePadkeyDown"); };
    slots->appActivity.gamePadMotionEventMove = [] { logOnly("gamePadMotionEventMove"); };
    slots->appActivity.setJoystickMode = [] { logOnly("setJoystickMode"); };
    slots->appActivity.resetJoystickMode = [] { logOnly("resetJoystickMode"); };
    // Filled with an empty function: the call is accepted and its text ignored. The cancel slot
    // below works the same way.
    slots->appActivity.getContextss = [](const std::string&) {};
    slots->appActivity.saveSucess = [](const std::string& path) { engine::log("AppActivity saveSucess %s", path.c_str()); };
    slots->appActivity.cancel = [] {};

    slots->pellarLocalStorage.saveID = [](int id) { engine::log("PellarLocalStorage saveID %d", id); };
}
