#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "android/JavaEnv.h"
#include "android/JavaRegistry.h"
#include "android/standins/AppActivity.h"
#include "android/standins/BluetoothUtils.h"
#include "android/standins/DataTolstatHelper.h"
#include "android/standins/Keltool.h"
#include "android/standins/LoginHelper.h"
#include "android/standins/PellarLocalStorage.h"
#include "android/standins/SDKCommonUtils.h"
#include "android/standins/ShareSDKUtils.h"
#include "android/standins/UpdateHelper.h"
#include "android/standins/VoiceUitty.h"
#include "android/standins/XunFeiUtils.h"

namespace android {

// The Java layer stand-in: the registry of static methods, the env native code calls through,
// and the desktop stand-ins, which are registered from the start.
class JavaLayer {
public:
    static JavaLayer* getInstance();

    JavaRegistry& registry() { return registry_; }
    JavaEnv& env() { return env_; }

    BluetoothUtils& bluetoothUtils() { return bluetoothUtils_; }
    UpdateHelper& updateHelper() { return updateHelper_; }
    AppActivity& appActivity() { return appActivity_; }
    PellarLocalStorage& pellarLocalStorage() { return pellarLocalStorage_; }
    SDKCommonUtils& sdkCommonUtils() { return sdkCommonUtils_; }
    Keltool& keltool() { return keltool_; }
    ShareSDKUtils& shareSDKUtils() { return shareSDKUtils_; }
    LoginHelper& loginHelper() { return loginHelper_; }
    DataTolstatHelper& dataTolstatHelper() { return dataTolstatHelper_; }
    VoiceUitty& voiceUitty() { return voiceUitty_; }
    XunFeiUtils& xunFeiUtils() { return xunFeiUtils_; }

    // For tests: every method and call record goes, the stand-ins get their default settings and
    // are registered again, and callbacks still waiting for their frame are dropped. The app
    // package and the native handlers stay.
    void reset();
    // Registers every stand-in again (replacing test methods of the same names), settings kept.
    void installStandIns();

    // Runs a native callback on the main thread at the next frame unless reset() comes first.
    void deliver(std::function<void()> task);

private:
    JavaLayer();
    std::vector<JavaStandIn*> standIns();

    JavaRegistry registry_;
    JavaEnv env_;
    BluetoothUtils bluetoothUtils_;
    UpdateHelper updateHelper_;
    AppActivity appActivity_;
    PellarLocalStorage pellarLocalStorage_;
    SDKCommonUtils sdkCommonUtils_;
    Keltool keltool_;
    ShareSDKUtils shareSDKUtils_;
    LoginHelper loginHelper_;
    DataTolstatHelper dataTolstatHelper_;
    VoiceUitty voiceUitty_;
    XunFeiUtils xunFeiUtils_;
    std::atomic<uint64_t> generation_{0};
};

}  // namespace android
