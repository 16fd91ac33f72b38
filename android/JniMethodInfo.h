#pragma once

#include "android/JavaMethodId.h"

namespace android {

class JavaClass;
class JavaEnv;

// What a static-method lookup yields. classID is a local reference the caller deletes.
struct JniMethodInfo {
    JavaEnv* env = nullptr;
    JavaClass* classID = nullptr;
    JavaMethodId methodID;
};

}  // namespace android
