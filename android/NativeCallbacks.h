/*
 * Holds one table of handler slots, grouped by the Java class whose native methods call them. The
 * app assigns the slots directly through getInstance, and a native method looks at its slot when
 * it is called, so a handler set or replaced later takes effect from the next call. The slots have
 * no lock, so setting one must not overlap with a call on another thread.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace android {

// Handlers behind the native methods the Java layer calls (NativeMethods.h). The app fills the
// slots at start-up; an empty slot makes the native method log and do nothing.
class NativeCallbacks {
public:
    // Strings and byte vectors arrive by const reference, so a handler that needs them after it
    // returns must copy them.
    struct BluetoothUtilsSlots {
        std::function<void(const std::string& text)> foundedDeviceChanged;
        std::function<void(const std::string& name, const std::string& address)> deviceConnected;
        std::function<void(const std::vector<uint8_t>& bytes)> bytesReceived;
        std::function<void(int status)> didDiscoverCharacteristicsForService;
        std::function<void()> deviceDisconnected;
        std::function<void()> shakeHandle;
        std::function<void()> deviceBluetoothState;
        // The one slot with an answer; its native method returns 0 while the slot is empty.
        std::function<int()> getRecivedState;
    };
    struct UpdateHelperSlots {
        std::function<void(const std::string& first, const std::string& second, const std::string& url)> showDialog;
    };
    struct AppActivitySlots {
        std::function<void()> gamePadkeyDown;
        std::function<void()> gamePadMotionEventMove;
        std::function<void()> setJoystickMode;
        std::function<void()> resetJoystickMode;
        std::function<void(const std::string& text)> getContextss;
        std::function<void(const std::string& path)> saveSucess;
        std::function<void()> cancel;
    };
    struct PellarLocalStorageSlots {
        std::function<void(int id)> saveID;
    };
    struct KeltoolSlots {
        std::function<void(const std::string& path)> cameraCallback;
        std::function<void()> updateToast;
    };
    struct LoginHelperSlots {
        std::function<void(const std::string& uid, const std::string& name, const std::string& picture, int type)>
            loginCallback;
        std::function<void(int code)> loginError;
    };
    struct VoiceUittySlots {
        std::function<void(const std::string& text)> encodeCharacters;
        std::function<void()> voiceIdentiFailure;
    };

    // Returns the same object each time; clear() replaces what it holds, so a pointer kept by a
    // caller stays valid.
    static NativeCallbacks* getInstance();

    // Empties every slot.
    void clear();

    BluetoothUtilsSlots bluetoothUtils;
    UpdateHelperSlots updateHelper;
    AppActivitySlots appActivity;
    PellarLocalStorageSlots pellarLocalStorage;
    KeltoolSlots keltool;
    LoginHelperSlots loginHelper;
    VoiceUittySlots voiceUitty;
};

}  // namespace android
