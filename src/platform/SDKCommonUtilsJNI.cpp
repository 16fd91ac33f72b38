/*
 * Asks the Java side for sensor readings, position and the recording permission, and logs every
 * answer. Most calls build the class name and look the method up by name each time. The light
 * level goes through a method handle that is kept between calls, because it is read far more
 * often.
 */
#include "platform/SDKCommonUtilsJNI.h"

#include "android/JavaMethodHandle.h"
#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JniHelper;

namespace {

std::string sdkCommonUtils() { return JniHelper::appClass("sdk_utils/SDKCommonUtils"); }

// For methods that take nothing and return a String; the fixed signature fits no others. A missing
// method gives an empty text, which is logged like an answer.
std::string askText(const char* method) {
    std::string text = JniHelper::callStaticStringMethod(sdkCommonUtils(), method, "()Ljava/lang/String;");
    engine::log("SDKCommonUtilsJNI %s: %s", method, text.c_str());
    return text;
}

// The light level is read on every tick while a light hat waits: looked up once.
std::string askKept(android::JavaMethodHandle& method, const char* name) {
    std::string text = JniHelper::callStaticStringMethod(method);
    engine::log("SDKCommonUtilsJNI %s: %s", name, text.c_str());
    return text;
}

}  // namespace

std::string SDKCommonUtilsJNI_getLightSensorValue() {
    // Static, so it is built on the first call and reused by later ones; a local object would lose
    // the benefit of the single lookup.
    static android::JavaMethodHandle method("sdk_utils/SDKCommonUtils", "getLightSensorValue", "()Ljava/lang/String;");
    return askKept(method, "getLightSensorValue");
}

std::string SDKCommonUtilsJNI_getAudioSensorValue() { return askText("getAudioSensorValue"); }

std::string SDKCommonUtilsJNI_getLongitudeValue() { return askText("getLongitudeValue"); }

std::string SDKCommonUtilsJNI_getLatitudeValue() { return askText("getLatitudeValue"); }

bool SDKCommonUtilsJNI_isAudioEnable() {
    // False can mean either that Java said no or that the method was not found.
    const bool answer = JniHelper::callStaticBooleanMethod(sdkCommonUtils(), "isAudioEnable", "()Z");
    engine::log("SDKCommonUtilsJNI isAudioEnable: %d", answer ? 1 : 0);
    return answer;
}

void SDKCommonUtilsJNI_settingAuidoEnable() {
    // The spelling "settingAuidoEnable" is part of the lookup and must stay equal to the Java
    // name. Nothing comes back, so the permission has to be asked for again through isAudioEnable.
    JniHelper::callStaticVoidMethod(sdkCommonUtils(), "settingAuidoEnable", "()V");
    engine::log("SDKCommonUtilsJNI settingAuidoEnable");
}

void SDKCommonUtilsJNI_appComment() {
    JniHelper::callStaticVoidMethod(sdkCommonUtils(), "appComment", "()V");
    engine::log("SDKCommonUtilsJNI appComment");
}
