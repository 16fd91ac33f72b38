/*
 * Checks that a JavaMethodHandle, which keeps its lookup between calls, never answers from a stale
 * one. The registry is changed behind the handle's back, and the next call must reach what is
 * registered now or report that nothing was found. Reference counts of the environment show that
 * neither a failed nor a repeated lookup leaks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "android/JavaLayer.h"
#include "android/JavaMethodHandle.h"
#include "android/JniHelper.h"

using android::JavaLayer;
using android::JavaRegistry;
using android::JavaValue;
using android::JniHelper;

namespace {

constexpr const char* kSub = "cpp/Probe";
constexpr const char* kSig = "()Ljava/lang/String;";

class JavaMethodHandleTest : public ::testing::Test {
protected:
    void SetUp() override { JavaLayer::getInstance()->reset(); }
    void TearDown() override { JavaLayer::getInstance()->reset(); }

    static JavaRegistry& registry() { return JavaLayer::getInstance()->registry(); }
    // Registering the same name and signature again replaces the former answer, which is how the
    // cases change a method. The text is captured by value since the handler outlives this call.
    static void answer(const std::string& classPath, const std::string& text) {
        registry().registerMethod(classPath, "level", kSig, [text](const auto&) { return JavaValue(text); });
    }
};

TEST_F(JavaMethodHandleTest, ACallThroughTheHandleSeesEveryChangeOfTheJavaLayer) {
    struct Case {
        const char* change;
        std::function<void()> between;  // after a first call that reached "first"
        const char* answer;             // of the second call; "" when it finds nothing
    };
    const Case cases[] = {
        {"nothing", [] {}, "first"},
        {"method replaced", [] { answer(JniHelper::appClass(kSub), "second"); }, "second"},
        {"method removed", [] { registry().removeMethod(JniHelper::appClass(kSub), "level"); }, ""},
        {"class removed and registered again",
         [] {
             // The class path is the same afterwards, so only a handle that notices the change
             // itself gets "again" here.
             registry().removeClass(JniHelper::appClass(kSub));
             answer(JniHelper::appClass(kSub), "again");
         },
         "again"},
        {"app package moved", [] { registry().setAppPackage("org.other.app"); }, "first"},
        {"another class under the new package",
         [] {
             // Comes first, because appClass then builds the new path for the removal and the
             // registration.
             registry().setAppPackage("org.other.app");
             registry().removeClass(JniHelper::appClass(kSub));
             answer(JniHelper::appClass(kSub), "moved");
         },
         "moved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        JavaLayer::getInstance()->reset();
        // Two of the cases end with another package set, so each round names its own before any
        // path is built.
        registry().setAppPackage(JavaRegistry::kDefaultPackage);
        answer(JniHelper::appClass(kSub), "first");
        android::JavaMethodHandle method(kSub, "level", kSig);
        EXPECT_EQ(JniHelper::callStaticStringMethod(method), "first");
        c.between();
        // Drops the record of the first call, so the counts below concern the second one alone.
        registry().clearCalls();
        bool found = false;
        EXPECT_EQ(JniHelper::callStaticStringMethod(method, {}, &found), c.answer);
        // An empty expected answer stands for a miss, so found must be false exactly there.
        EXPECT_EQ(found, *c.answer != '\0');
        EXPECT_EQ(registry().calls().size(), found ? 1u : 0u);
        EXPECT_EQ(registry().misses().size(), found ? 0u : 1u);
        EXPECT_EQ(JniHelper::getEnv()->localRefCount(), 0u);
    }
    // The registry outlives the test, and the last case has moved the package.
    registry().setAppPackage(JavaRegistry::kDefaultPackage);
}

TEST_F(JavaMethodHandleTest, KeepsOneClassReferenceAndRetriesAFailedLookup) {
    android::JavaMethodHandle method(kSub, "level", kSig);
    // Taken after the handle is built, so the differences below come from resolve alone.
    const size_t globals = JniHelper::getEnv()->globalRefCount();
    EXPECT_EQ(method.resolve(), nullptr);
    EXPECT_EQ(JniHelper::getEnv()->globalRefCount(), globals);
    // Found once it is there: a failed lookup is not kept.
    answer(JniHelper::appClass(kSub), "here");
    const android::JniMethodInfo* info = method.resolve();
    ASSERT_NE(info, nullptr);
    // The same pointer means the kept lookup was used again.
    EXPECT_EQ(method.resolve(), info);
    EXPECT_EQ(JniHelper::getEnv()->globalRefCount(), globals + 1);
    EXPECT_EQ(JniHelper::getEnv()->localRefCount(), 0u);
    // Looked up again after a change, the old class reference goes.
    answer(JniHelper::appClass(kSub), "there");
    ASSERT_NE(method.resolve(), nullptr);
    // Still one more than at the start; a class reference not released on the second lookup would
    // make it two.
    EXPECT_EQ(JniHelper::getEnv()->globalRefCount(), globals + 1);
}

}  // namespace
