#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The native methods of the app's Java classes, under their JNI names for the package
// "com.tolvex.orrin". Java (here: the stand-ins) calls them on the engine's main thread; each one
// hands its arguments to a copy of the matching slot of android::NativeCallbacks (a handler may
// replace its own slot), which the app fills.

// BluetoothUtils (sub-package cpp)
void Java_com_tolvex_orrin_cpp_BluetoothUtils_foundedDeviceChanged(const std::string& text);
void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceConnected(const std::string& name, const std::string& address);
void Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(const std::vector<uint8_t>& bytes);
void Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(int status);
void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceDisconnected();
void Java_com_tolvex_orrin_cpp_BluetoothUtils_shakeHandle();
void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceBluetoothState();
int Java_com_tolvex_orrin_cpp_BluetoothUtils_getRecivedState();
// UpdateHelper (sub-package cpp)
void Java_com_tolvex_orrin_cpp_UpdateHelper_showDialog(const std::string& first, const std::string& second, const std::string& url);
// AppActivity (sub-package cpp)
void Java_com_tolvex_orrin_cpp_AppActivity_gamePadkeyDown();
void Java_com_tolvex_orrin_cpp_AppActivity_gamePadMotionEventMove();
void Java_com_tolvex_orrin_cpp_AppActivity_setJoystickMode();
void Java_com_tolvex_orrin_cpp_AppActivity_resetJoystickMode();
void Java_com_tolvex_orrin_cpp_AppActivity_getContextss(const std::string& text);
void Java_com_tolvex_orrin_cpp_AppActivity_saveSucess(const std::string& path);
void Java_com_tolvex_orrin_cpp_AppActivity_cancel();
// PellarLocalStorage (sub-package cpp)
void Java_com_tolvex_orrin_cpp_PellarLocalStorage_saveID(int id);
// Keltool (sub-package sdk_utils)
void Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback(const std::string& path);
void Java_com_tolvex_orrin_sdk_1utils_Keltool_updateToast();
// LoginHelper (sub-package login)
void Java_com_tolvex_orrin_login_LoginHelper_loginCallback(const std::string& uid, const std::string& name, const std::string& picture, int type);
void Java_com_tolvex_orrin_login_LoginHelper_loginError(int code);
// VoiceUitty (sub-package audio)
void Java_com_tolvex_orrin_audio_VoiceUitty_encodeCharacters(const std::string& text);
void Java_com_tolvex_orrin_audio_VoiceUitty_voiceIdentiFailure();
