/*
 * Checks the sensor and audio functions against their Java methods, including what they return
 * when Java gives null or the method is missing.
 */
#include <gtest/gtest.h>

#include "platform/SDKCommonUtilsJNI.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using testsupport::appClass;
using testsupport::voidCall;

// The last three values of a row are Java's answer, the result expected from it, and the result
// when the method is missing. For isAudioEnable these are true, true and false; for the light
// sensor "312", "312" and empty text. Void calls have nothing to compare and use none three times.
// A null string counts as empty text, and a raw boolean of 255 is read as false, so a plain test
// for nonzero would break that row.
TEST(SDKCommonUtilsJNITest, EachFunctionReachesItsJavaMethodAndFallsBackWhenMissing) {
    const std::string sdk = appClass("sdk_utils/SDKCommonUtils");
    const std::string text = "()Ljava/lang/String;";
    const JavaValue none, empty("");
    testsupport::checkJavaBridge({
        {"light", [] { return JavaValue(SDKCommonUtilsJNI_getLightSensorValue()); }, sdk, "getLightSensorValue", text,
         {}, JavaValue("312"), JavaValue("312"), empty},
        {"sound", [] { return JavaValue(SDKCommonUtilsJNI_getAudioSensorValue()); }, sdk, "getAudioSensorValue", text,
         {}, JavaValue("41"), JavaValue("41"), empty},
        {"longitude", [] { return JavaValue(SDKCommonUtilsJNI_getLongitudeValue()); }, sdk, "getLongitudeValue", text,
         {}, JavaValue("113.2"), JavaValue("113.2"), empty},
        {"latitude", [] { return JavaValue(SDKCommonUtilsJNI_getLatitudeValue()); }, sdk, "getLatitudeValue", text,
         {}, JavaValue("23.1"), JavaValue("23.1"), empty},
        {"a null answer is empty text", [] { return JavaValue(SDKCommonUtilsJNI_getLightSensorValue()); }, sdk,
         "getLightSensorValue", text, {}, JavaValue::null(), empty, empty},
        {"isAudioEnable", [] { return JavaValue(SDKCommonUtilsJNI_isAudioEnable()); }, sdk, "isAudioEnable", "()Z", {},
         JavaValue(true), JavaValue(true), JavaValue(false)},
        {"isAudioEnable 255 is not true", [] { return JavaValue(SDKCommonUtilsJNI_isAudioEnable()); }, sdk,
         "isAudioEnable", "()Z", {}, JavaValue::rawBoolean(255), JavaValue(false), JavaValue(false)},
        {"settingAuidoEnable", voidCall([] { SDKCommonUtilsJNI_settingAuidoEnable(); }), sdk, "settingAuidoEnable",
         "()V", {}, none, none, none},
        {"appComment", voidCall([] { SDKCommonUtilsJNI_appComment(); }), sdk, "appComment", "()V", {}, none, none,
         none},
    });
}
