#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"

namespace android {
// Readable values in test messages.
inline void PrintTo(const JavaValue& value, std::ostream* out) { *out << value.describe(); }
}  // namespace android

namespace testsupport {

// One native bridge function against one Java static method: what Java must receive, what the
// native side makes of Java's answer, and what it gives when the method is missing.
struct JavaBridgeCase {
    std::string label;
    // Runs the native function; its result as a Java value (void functions answer JavaValue()).
    std::function<android::JavaValue()> call;
    std::string classPath;  // full class path
    std::string method;
    std::string signature;
    std::vector<android::JavaValue> args;
    android::JavaValue answer;
    android::JavaValue expected;
    android::JavaValue fallback;
};

// For each case: only the case's method exists; exactly one call reaches it with the signature
// and arguments given, the result is as expected and no local reference is left. Then with no
// Java method at all the result is the fallback and nothing is called.
inline void checkJavaBridge(const std::vector<JavaBridgeCase>& cases) {
    android::JavaLayer* java = android::JavaLayer::getInstance();
    android::JavaRegistry& registry = java->registry();
    for (const JavaBridgeCase& c : cases) {
        SCOPED_TRACE(c.label);
        registry.clear();
        const android::JavaValue answer = c.answer;
        ASSERT_TRUE(registry.registerMethod(c.classPath, c.method, c.signature,
                                            [answer](const std::vector<android::JavaValue>&) { return answer; }));
        EXPECT_EQ(c.call(), c.expected);
        const auto calls = registry.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, c.classPath);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_EQ(java->env().localRefCount(), 0u);

        registry.clear();
        EXPECT_EQ(c.call(), c.fallback);
        EXPECT_TRUE(registry.calls().empty());
        EXPECT_EQ(java->env().localRefCount(), 0u);
    }
    java->reset();
}

inline std::string appClass(const std::string& subPath) { return android::JniHelper::appClass(subPath); }

// Wraps a void native call.
template <class F>
std::function<android::JavaValue()> voidCall(F f) {
    return [f] {
        f();
        return android::JavaValue();
    };
}

}  // namespace testsupport
