/*
 * Forwards calls from the Java layer to the handlers the app has put into NativeCallbacks. Each
 * function picks the slot of the same class and method, logs and leaves if it is empty, and
 * otherwise passes its arguments on unchanged. The handler runs inside the call, on the calling
 * thread, so Java waits until it returns. The function names follow the JNI pattern of Java_,
 * package, class and method joined by underscores, so renaming a Java class or method means
 * renaming its function here as well.
 */
#include "android/NativeMethods.h"

#include "android/NativeCallbacks.h"
#include "engine/base/Log.h"

namespace {

// Gives back nothing, which lets the void functions below log and leave in one return statement.
void unhandled(const char* name) { engine::log("native method %s has no handler", name); }

}  // namespace

void Java_com_tolvex_orrin_cpp_BluetoothUtils_foundedDeviceChanged(const std::string& text) {
    // The slot is copied, not referenced. A handler may therefore clear or replace its own slot
    // while it runs without destroying the function being executed. The other functions here copy
    // for the same reason.
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.foundedDeviceChanged;
    if (!slot) return unhandled("BluetoothUtils.foundedDeviceChanged");
    slot(text);
}

void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceConnected(const std::string& name, const std::string& address) {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.deviceConnected;
    if (!slot) return unhandled("BluetoothUtils.deviceConnected");
    slot(name, address);
}

// An empty vector is forwarded like any other, so the handler has to cope with zero bytes.
void Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(const std::vector<uint8_t>& bytes) {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.bytesReceived;
    if (!slot) return unhandled("BluetoothUtils.bytesReceived");
    slot(bytes);
}

// The status is not examined here; telling success from failure is up to the handler.
void Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(int status) {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.didDiscoverCharacteristicsForService;
    if (!slot) return unhandled("BluetoothUtils.didDiscoverCharacteristicsForService");
    slot(status);
}

void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceDisconnected() {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.deviceDisconnected;
    if (!slot) return unhandled("BluetoothUtils.deviceDisconnected");
    slot();
}

void Java_com_tolvex_orrin_cpp_BluetoothUtils_shakeHandle() {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.shakeHandle;
    if (!slot) return unhandled("BluetoothUtils.shakeHandle");
    slot();
}

void Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceBluetoothState() {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.deviceBluetoothState;
    if (!slot) return unhandled("BluetoothUtils.deviceBluetoothState");
    slot();
}

int Java_com_tolvex_orrin_cpp_BluetoothUtils_getRecivedState() {
    const auto slot = android::NativeCallbacks::getInstance()->bluetoothUtils.getRecivedState;
    // This function must return an int, so the short form used by the void functions does not fit.
    // The 0 for an empty slot looks the same to Java as a handler answering 0; only the log line
    // differs.
    if (!slot) {
        unhandled("BluetoothUtils.getRecivedState");
        return 0;
    }
    return slot();
}

// Three strings in a row are easy to swap without a compile error, so the order here must stay
// that of the slot: first, second, url.
void Java_com_tolvex_orrin_cpp_UpdateHelper_showDialog(const std::string& first, const std::string& second, const std::string& url) {
    const auto slot = android::NativeCallbacks::getInstance()->updateHelper.showDialog;
    if (!slot) return unhandled("UpdateHelper.showDialog");
    slot(first, second, url);
}

void Java_com_tolvex_orrin_cpp_AppActivity_gamePadkeyDown() {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.gamePadkeyDown;
    if (!slot) return unhandled("AppActivity.gamePadkeyDown");
    slot();
}

// No event data comes along, so the handler learns only that the event happened.
void Java_com_tolvex_orrin_cpp_AppActivity_gamePadMotionEventMove() {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.gamePadMotionEventMove;
    if (!slot) return unhandled("AppActivity.gamePadMotionEventMove");
    slot();
}

void Java_com_tolvex_orrin_cpp_AppActivity_setJoystickMode() {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.setJoystickMode;
    if (!slot) return unhandled("AppActivity.setJoystickMode");
    slot();
}

// Setting and resetting use separate slots; filling one leaves the other still logging as
// unhandled.
void Java_com_tolvex_orrin_cpp_AppActivity_resetJoystickMode() {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.resetJoystickMode;
    if (!slot) return unhandled("AppActivity.resetJoystickMode");
    slot();
}

void Java_com_tolvex_orrin_cpp_AppActivity_getContextss(const std::string& text) {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.getContextss;
    if (!slot) return unhandled("AppActivity.getContextss");
    slot(text);
}

// The spelling is part of the name that links the Java method, this function and the slot, so it
// can only be changed in all of them together.
void Java_com_tolvex_orrin_cpp_AppActivity_saveSucess(const std::string& path) {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.saveSucess;
    if (!slot) return unhandled("AppActivity.saveSucess");
    slot(path);
}

void Java_com_tolvex_orrin_cpp_AppActivity_cancel() {
    const auto slot = android::NativeCallbacks::getInstance()->appActivity.cancel;
    if (!slot) return unhandled("AppActivity.cancel");
    slot();
}

void Java_com_tolvex_orrin_cpp_PellarLocalStorage_saveID(int id) {
    const auto slot = android::NativeCallbacks::getInstance()->pellarLocalStorage.saveID;
    if (!slot) return unhandled("PellarLocalStorage.saveID");
    slot(id);
}

// In JNI names "_1" stands for an underscore inside a Java name, since a plain underscore
// separates the parts. "sdk_1utils" is therefore the package sdk_utils, and dropping the 1 would
// name a different class.
void Java_com_tolvex_orrin_sdk_1utils_Keltool_cameraCallback(const std::string& path) {
    const auto slot = android::NativeCallbacks::getInstance()->keltool.cameraCallback;
    if (!slot) return unhandled("Keltool.cameraCallback");
    slot(path);
}

void Java_com_tolvex_orrin_sdk_1utils_Keltool_updateToast() {
    const auto slot = android::NativeCallbacks::getInstance()->keltool.updateToast;
    if (!slot) return unhandled("Keltool.updateToast");
    slot();
}

// The uid, name and picture are all strings, so their order has to match the slot's; the compiler
// would not notice a swap.
void Java_com_tolvex_orrin_login_LoginHelper_loginCallback(const std::string& uid, const std::string& name, const std::string& picture, int type) {
    const auto slot = android::NativeCallbacks::getInstance()->loginHelper.loginCallback;
    if (!slot) return unhandled("LoginHelper.loginCallback");
    slot(uid, name, picture, type);
}

// Errors have their own slot: with only loginCallback filled, a failed login is logged here and
// reaches no handler.
void Java_com_tolvex_orrin_login_LoginHelper_loginError(int code) {
    const auto slot = android::NativeCallbacks::getInstance()->loginHelper.loginError;
    if (!slot) return unhandled("LoginHelper.loginError");
    slot(code);
}

void Java_com_tolvex_orrin_audio_VoiceUitty_encodeCharacters(const std::string& text) {
    const auto slot = android::NativeCallbacks::getInstance()->voiceUitty.encodeCharacters;
    if (!slot) return unhandled("VoiceUitty.encodeCharacters");
    slot(text);
}

// Carries no reason for the failure, and like loginError it needs its own handler beside the one
// for encodeCharacters.
void Java_com_tolvex_orrin_audio_VoiceUitty_voiceIdentiFailure() {
    const auto slot = android::NativeCallbacks::getInstance()->voiceUitty.voiceIdentiFailure;
    if (!slot) return unhandled("VoiceUitty.voiceIdentiFailure");
    slot();
}
