/*
 * Checks the ToolJNI functions against the Java Keltool class, and that removing the launch image
 * stays on the native side.
 */
#include <gtest/gtest.h>

#include "platform/ToolJNI.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using testsupport::appClass;
using testsupport::voidCall;

// Only getAppVersion has a result to compare: "3.0" is passed through, and a missing method gives
// empty text.
TEST(ToolJNITest, EachFunctionReachesItsJavaMethodAndFallsBackWhenMissing) {
    const std::string keltool = appClass("sdk_utils/Keltool");
    const JavaValue none;
    testsupport::checkJavaBridge({
        {"checkUpdate", voidCall([] { ToolJNI_checkUpdate(); }), keltool, "checkUpdate", "()V", {}, none, none, none},
        // The flag never reaches Java: both values make the same call.
        {"gotoAppStroe true", voidCall([] { ToolJNI_gotoAppStroe(true); }), keltool, "gotoAppStore", "()V", {}, none,
         none, none},
        {"gotoAppStroe false", voidCall([] { ToolJNI_gotoAppStroe(false); }), keltool, "gotoAppStore", "()V", {},
         none, none, none},
        {"getAppVersion", [] { return JavaValue(ToolJNI_getAppVersion()); }, keltool, "getAppVersion",
         "()Ljava/lang/String;", {}, JavaValue("3.0"), JavaValue("3.0"), JavaValue("")},
    });
}

// No fixture resets the registry here, so calls left by earlier tests are cleared first. Empty
// misses show that no Java method was even looked up.
TEST(ToolJNITest, RemovingTheLaunchImageCallsNoJava) {
    android::JavaLayer::getInstance()->registry().clearCalls();
    ToolJNI_removeLaunchImage();
    EXPECT_TRUE(android::JavaLayer::getInstance()->registry().calls().empty());
    EXPECT_TRUE(android::JavaLayer::getInstance()->registry().misses().empty());
}
