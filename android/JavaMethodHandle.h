#pragma once

#include <cstdint>
#include <string>

#include "android/JniMethodInfo.h"

namespace android {

// A static method of the app's Java package looked up once and kept, as native code keeps a
// global class reference and a method id: hot paths call through it without a lookup by strings.
// It looks up again only when the method table has changed since (stand-ins and tests replace
// methods; a real Java layer never does), so a removed method still behaves as missing. A lookup
// that fails is not kept: the next call tries again. One thread.
class JavaMethodHandle {
public:
    // `subPath` within the app's package, e.g. "cpp/BluetoothUtils".
    JavaMethodHandle(std::string subPath, std::string name, std::string signature);
    JavaMethodHandle(const JavaMethodHandle&) = delete;
    JavaMethodHandle& operator=(const JavaMethodHandle&) = delete;

    // The env, the kept class reference (global: not to be deleted) and the method id; null when
    // the method is missing, the miss recorded as a lookup records it.
    const JniMethodInfo* resolve();

private:
    std::string subPath_;
    std::string name_;
    std::string signature_;
    JniMethodInfo info_;
    uint64_t generation_ = 0;
    bool resolved_ = false;
};

}  // namespace android
