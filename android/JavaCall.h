#pragma once

#include <string>
#include <vector>

#include "android/JavaValue.h"

namespace android {

// One call that native code made into the Java layer, as the registry recorded it.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<JavaValue> args;
};

}  // namespace android
