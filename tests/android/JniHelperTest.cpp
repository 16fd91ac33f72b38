/*
 * Checks the static call helpers of JniHelper against the registry that plays the Java side. A
 * call that finds no class, method or fitting signature gives the default of its return kind, sets
 * found to false and is kept out of the call record. A call that succeeds is recorded with its
 * arguments. The tests also follow the count of local references, since the low-level calls leave
 * their release to the caller. Each test begins with a reset layer, so methods replaced or removed
 * by one do not reach the next.
 */
#include <gtest/gtest.h>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"

using android::JavaLayer;
using android::JavaRegistry;
using android::JavaValue;
using android::JniHelper;

namespace {

class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override { JavaLayer::getInstance()->reset(); }

    JavaRegistry& registry() { return JavaLayer::getInstance()->registry(); }
    size_t refs() { return JniHelper::getEnv()->localRefCount(); }
};

// Covers both ways a lookup fails: an unknown class, and a known class without the method. The
// second has already found the class when it fails, so that reference has to be given back.
TEST_F(JniHelperTest, MissingClassOrMethodYieldsDefaultsAndReleasesNothing) {
    const std::string known = JniHelper::appClass("cpp/BluetoothUtils");
    struct Case {
        std::string cls, method, sig;
    } cases[] = {
        {"com/nowhere/Nope", "isBluetoothEnable", "()Z"},
        {known, "noSuchMethod", "()Z"},
    };
    size_t before = refs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls + "." + c.method);
        // Set to true before each call that reports it, so that a false afterwards was written by
        // the call.
        bool found = true;
        EXPECT_FALSE(JniHelper::callStaticBooleanMethod(c.cls, c.method, c.sig, {}, &found));
        EXPECT_FALSE(found);
        found = true;
        EXPECT_EQ(JniHelper::callStaticStringMethod(c.cls, c.method, "()Ljava/lang/String;", {}, &found), "");
        EXPECT_FALSE(found);
        EXPECT_EQ(JniHelper::callStaticIntMethod(c.cls, c.method, "()I"), 0);
        EXPECT_EQ(JniHelper::callStaticFloatMethod(c.cls, c.method, "()F"), 0.0f);
        found = true;
        JniHelper::callStaticVoidMethod(c.cls, c.method, "(Ljava/lang/String;)V", {"text"}, &found);
        EXPECT_FALSE(found);
        android::JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.cls, c.method, c.sig));
        // Nothing is left in info for the caller to release, even where the class itself exists.
        EXPECT_EQ(info.classID, nullptr);
    }
    EXPECT_EQ(refs(), before);
    EXPECT_TRUE(registry().calls().empty());
    // Two cases with six lookups each: boolean, string, int, float, void and getStaticMethodInfo.
    EXPECT_EQ(registry().misses().size(), 12u);
}

TEST_F(JniHelperTest, DifferingSignatureOrArgumentsBehaveAsMissing) {
    const std::string cls = JniHelper::appClass("cpp/Probe");
    registry().registerMethod(cls, "check", "(I)Z", [](const auto&) { return JavaValue(true); });

    bool found = true;
    // Lookup with another signature, a call whose arguments do not fit, a call of another return kind.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(cls, "check", "(Z)Z", {true}, &found));
    EXPECT_FALSE(found);
    // The signature matches here, but a boolean is passed for the int, so the arguments are
    // checked against the signature too.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(cls, "check", "(I)Z", {true}, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(cls, "check", "(I)Z", {}, &found));
    EXPECT_FALSE(found);
    // Signature and argument fit, but the method returns a boolean and is called as an int method.
    EXPECT_EQ(JniHelper::callStaticIntMethod(cls, "check", "(I)Z", {int32_t(1)}, &found), 0);
    EXPECT_FALSE(found);
    // The refused calls never got as far as the handler, which would have returned true.
    EXPECT_TRUE(registry().calls().empty());

    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(cls, "check", "(I)Z", {int32_t(7)}, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(registry().calls().size(), 1u);
}

TEST_F(JniHelperTest, BooleanIsTrueOnlyForExactlyOne) {
    const std::string cls = JniHelper::appClass("cpp/Probe");
    struct Case {
        // Java booleans cross JNI as a byte, so values other than 0 and 1 can arrive; 2 and 255
        // must read as false although C++ would convert them to true.
        uint8_t raw;
        bool expected;
    } cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    for (const Case& c : cases) {
        registry().registerMethod(cls, "flag", "()Z", [c](const auto&) { return JavaValue::rawBoolean(c.raw); });
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(cls, "flag", "()Z"), c.expected) << int(c.raw);
    }
}

TEST_F(JniHelperTest, RecordsEveryCallWithItsArgumentsInOrder) {
    const std::string cls = JniHelper::appClass("sdk_utils/ShareSDKUtils");
    const std::string sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V";
    JniHelper::callStaticVoidMethod(cls, "share", sig, {"title", "文本", "files/a.png", "link", int32_t(2), int32_t(5)});
    // The three bytes travel as one array argument, not as three arguments.
    JniHelper::callStaticVoidMethod(JniHelper::appClass("cpp/BluetoothUtils"), "writeDataToDevice", "([B)V",
                                    {std::vector<uint8_t>{0x50, 0x02, 0x00}});

    auto calls = registry().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].classPath, "com/tolvex/orrin/sdk_utils/ShareSDKUtils");
    EXPECT_EQ(calls[0].method, "share");
    EXPECT_EQ(calls[0].signature, sig);
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{"title", "文本", "files/a.png", "link", int32_t(2), int32_t(5)}));
    EXPECT_EQ(calls[1].args, (std::vector<JavaValue>{std::vector<uint8_t>{0x50, 0x02, 0x00}}));
    // The class is given by its last path part and must match whole: "Utils" is the end of the
    // name and still counts nothing.
    EXPECT_EQ(registry().countCalls("BluetoothUtils", "writeDataToDevice"), 1u);
    EXPECT_EQ(registry().countCalls("Utils", "writeDataToDevice"), 0u);
}

TEST_F(JniHelperTest, ReplacedAndRemovedMethods) {
    const std::string cls = JniHelper::appClass("cpp/UpdateHelper");
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getLocalVersionNumber", "()Ljava/lang/String;"), "1.0.0");

    // Takes the place of the method the layer registered itself, without removing that first.
    registry().registerMethod(cls, "getLocalVersionNumber", "()Ljava/lang/String;",
                              [](const auto&) { return JavaValue("2.3.4"); });
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getLocalVersionNumber", "()Ljava/lang/String;"), "2.3.4");

    registry().removeMethod(cls, "getLocalVersionNumber");
    EXPECT_EQ(JniHelper::callStaticStringMethod(cls, "getLocalVersionNumber", "()Ljava/lang/String;"), "");
    // Removing a method leaves its class registered, so other methods of it stay reachable until
    // the class goes.
    EXPECT_TRUE(registry().hasClass(cls));

    registry().removeClass(cls);
    EXPECT_FALSE(registry().hasClass(cls));
    EXPECT_EQ(JniHelper::callStaticIntMethod(cls, "getNetWorkType", "()I"), 0);

    // Malformed signatures are refused at registration: a parameter list that is not closed, a
    // class name without its semicolon, and void as a parameter. The class being removed is no
    // obstacle, since registering creates it.
    EXPECT_FALSE(registry().registerMethod(cls, "bad", "(I", [](const auto&) { return JavaValue(); }));
    EXPECT_FALSE(registry().registerMethod(cls, "bad", "()Lx", [](const auto&) { return JavaValue(); }));
    EXPECT_FALSE(registry().registerMethod(cls, "bad", "(V)V", [](const auto&) { return JavaValue(); }));
}

TEST_F(JniHelperTest, AppPackageIsASettingAndMovesTheRegisteredClasses) {
    EXPECT_EQ(JniHelper::appClass("cpp/BluetoothUtils"), "com/tolvex/orrin/cpp/BluetoothUtils");
    registry().setAppPackage("org.example.robot");
    // The dotted name is turned into path form with a closing slash, ready for the class part to
    // be appended.
    EXPECT_EQ(registry().appPackage(), "org/example/robot/");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod("org/example/robot/cpp/BluetoothUtils", "isBluetoothEnable", "()Z"));
    // The class has moved rather than been copied, so the old path finds nothing.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("com/tolvex/orrin/cpp/BluetoothUtils", "isBluetoothEnable", "()Z"));

    JavaLayer::getInstance()->reset();
    // The path is built after the reset, so it follows whatever package is in force then.
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(JniHelper::appClass("cpp/BluetoothUtils"), "isBluetoothEnable", "()Z"));
}

TEST_F(JniHelperTest, LowLevelCallsReleaseEveryReference) {
    size_t before = refs();
    android::JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, JniHelper::appClass("audio/VoiceUitty"), "resultPinyin",
                                               "(Ljava/lang/String;)Ljava/lang/String;"));
    android::JavaString* arg = info.env->newStringUtf("ni hao");
    // From here three local references are held: the class, the argument and the result. A method
    // ID is not a reference and needs no release.
    android::JavaObject* result = info.env->callStaticObjectMethod(info.classID, info.methodID, {arg});
    // Converting does not release the string; the result is still among the three counted next.
    EXPECT_EQ(JniHelper::toUtf8(result), "ni hao");
    EXPECT_EQ(refs(), before + 3);
    info.env->deleteLocalRef(result);
    info.env->deleteLocalRef(arg);
    info.env->deleteLocalRef(info.classID);
    EXPECT_EQ(refs(), before);
}

}  // namespace
