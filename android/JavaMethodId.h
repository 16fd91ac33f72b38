#pragma once

#include <string>

namespace android {

// Names a static method; it is resolved again at each call, so a method removed after the
// lookup behaves as missing.
struct JavaMethodId {
    std::string classPath;
    std::string name;
    std::string signature;

    bool valid() const { return !classPath.empty() && !name.empty(); }
};

}  // namespace android
