/*
 * Checks in one table that native functions reach the right Java method and cope when it is
 * absent. Each row gives a label, the native call, the Java class, method name, JNI signature and
 * arguments expected, then three values: what Java answers, what the native function must return
 * for that answer, and what it must return when the method is missing. checkJavaBridge takes the
 * whole table, so covering another function means adding a row.
 */
#include <gtest/gtest.h>

#include "platform/UpdateJNI.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using testsupport::appClass;
using testsupport::voidCall;

TEST(UpdateJNITest, EachFunctionReachesItsJavaMethodAndFallsBackWhenMissing) {
    const std::string update = appClass("cpp/UpdateHelper");
    const std::string activity = appClass("cpp/AppActivity");
    // Fills all three value columns of the void calls, which have no result to compare.
    const JavaValue none;
    // compareVersion has a second row because a raw boolean of 2 must come out as false, where a
    // plain nonzero test would give true. The missing-method results are an empty string, false
    // and 0.
    testsupport::checkJavaBridge({
        {"downloadVersion", voidCall([] { UpdateJNI_downloadVersion("http://h/app.apk"); }), update, "download",
         "(Ljava/lang/String;)V", {JavaValue("http://h/app.apk")}, none, none, none},
        {"getLocalVersionNumber", [] { return JavaValue(UpdateJNI_getLocalVersionNumber()); }, update,
         "getLocalVersionNumber", "()Ljava/lang/String;", {}, JavaValue("2.4.1"), JavaValue("2.4.1"), JavaValue("")},
        {"compareVersion true", [] { return JavaValue(UpdateJNI_compareVersion("1.2")); }, update, "compareVersion",
         "(Ljava/lang/String;)Z", {JavaValue("1.2")}, JavaValue(true), JavaValue(true), JavaValue(false)},
        {"compareVersion 2 is not true", [] { return JavaValue(UpdateJNI_compareVersion("1.2")); }, update,
         "compareVersion", "(Ljava/lang/String;)Z", {JavaValue("1.2")}, JavaValue::rawBoolean(2), JavaValue(false),
         JavaValue(false)},
        {"checkTolvexUpdateVersion", voidCall([] { UpdateJNI_checkTolvexUpdateVersion(7, 1); }), update,
         "checkTolvexUpdateVersion", "(II)V", {JavaValue(int32_t(7)), JavaValue(int32_t(1))}, none, none, none},
        {"showToast", voidCall([] { UpdateJNI_showToast("hi"); }), update, "showToast", "(Ljava/lang/String;)V",
         {JavaValue("hi")}, none, none, none},
        {"getUpdateChannel", [] { return JavaValue(int32_t(UpdateJNI_getUpdateChannel())); }, update,
         "getUpdateChannel", "()I", {}, JavaValue(int32_t(3)), JavaValue(int32_t(3)), JavaValue(int32_t(0))},
        {"getNetWorkType", [] { return JavaValue(int32_t(UpdateJNI_getNetWorkType())); }, update, "getNetWorkType",
         "()I", {}, JavaValue(int32_t(2)), JavaValue(int32_t(2)), JavaValue(int32_t(0))},
        {"killProcess", voidCall([] { UpdateJNI_killProcess(); }), activity, "killProcess", "()V", {}, none, none,
         none},
        {"takePhoto", voidCall([] { UpdateJNI_takePhoto(5); }), activity, "takePhoto", "(I)V",
         {JavaValue(int32_t(5))}, none, none, none},
    });
}
