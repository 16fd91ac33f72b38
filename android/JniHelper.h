#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "android/JavaValue.h"
#include "android/JniMethodInfo.h"

namespace android {

class JavaEnv;
class JavaMethodHandle;
class JavaObject;

// How native code reaches the Java layer: look a static method up, call it, convert strings and
// byte arrays, release the local references. The one-shot calls do all of that in one go.
class JniHelper {
public:
    // The environment of the calling thread (there is one Java layer; its env is shared).
    static JavaEnv* getEnv();

    // Fills info with the env, a local class reference and the method id; false (and nothing
    // to release) when the class or method is missing or the signature differs.
    static bool getStaticMethodInfo(JniMethodInfo& info, const std::string& classPath, const std::string& methodName,
                                    const std::string& signature);
    // Full path of a class of the app's Java package: appClass("cpp/BluetoothUtils").
    static std::string appClass(const std::string& subPath);

    // UTF-8 text of a Java string; "" for null. The reference is not released.
    static std::string toUtf8(JavaObject* string);
    // Bytes of a Java byte array; empty for null. The reference is not released.
    static std::vector<uint8_t> toBytes(JavaObject* array);

    // One-shot calls. Strings and byte arrays among the arguments become Java objects that are
    // released after the call. When the method is missing the default comes back and `found`
    // (if given) is set false.
    static void callStaticVoidMethod(const std::string& classPath, const std::string& methodName,
                                     const std::string& signature, const std::vector<JavaValue>& args = {},
                                     bool* found = nullptr);
    // True only when Java answered exactly 1.
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& methodName,
                                        const std::string& signature, const std::vector<JavaValue>& args = {},
                                        bool* found = nullptr);
    static int32_t callStaticIntMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature, const std::vector<JavaValue>& args = {},
                                       bool* found = nullptr);
    static float callStaticFloatMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature, const std::vector<JavaValue>& args = {},
                                       bool* found = nullptr);
    // The returned Java string as UTF-8; "" when missing or null.
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& methodName,
                                              const std::string& signature, const std::vector<JavaValue>& args = {},
                                              bool* found = nullptr);
    // The same through a kept method, without a lookup by strings.
    static std::string callStaticStringMethod(JavaMethodHandle& method, const std::vector<JavaValue>& args = {},
                                              bool* found = nullptr);
};

}  // namespace android
