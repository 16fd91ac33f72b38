/*
 * Forwards speech operations to static Java methods through JniHelper and logs them. Most calls
 * name class, method and signature each time, and only the level query keeps a resolved handle
 * between calls. The signature string must match the Java declaration exactly, since JNI looks a
 * method up by name and signature together: "()V" takes nothing and returns nothing, "()Z" returns
 * a boolean. No result is stored here; answers go straight back to the caller.
 */
#include "platform/AudioJNI.h"

#include "android/JavaMethodHandle.h"
#include "android/JniHelper.h"
#include "engine/base/Log.h"

using android::JavaValue;
using android::JniHelper;
using engine::AndroidLog;

namespace {

std::string voiceUitty() { return JniHelper::appClass("audio/VoiceUitty"); }

// Writes at debug level under kAudioLogTag, while the other functions here log through
// engine::log.
void androidLog(const char* text) { AndroidLog::getInstance()->write(AndroidLog::Debug, kAudioLogTag, text); }

}  // namespace

void AudioJNI_speechRecogition() {
    JniHelper::callStaticVoidMethod(voiceUitty(), "onClickVioce", "()V");
    engine::log("AudioJNI_speechRecogition");
}

void AudioJNI_voiceStop() {
    JniHelper::callStaticVoidMethod(voiceUitty(), "stopListen", "()V");
    androidLog("AudioJNI_voiceStop");
}

void AudioJNI_voiceCancel() {
    JniHelper::callStaticVoidMethod(voiceUitty(), "cancelListen", "()V");
    androidLog("AudioJNI_voiceCancel");
}

void AudioJNI_settingAuidoEnable() {
    JniHelper::callStaticVoidMethod(voiceUitty(), "settingAuidoEnable", "()V");
    engine::log("AudioJNI_settingAuidoEnable");
}

bool AudioJNI_isAudioEnable() {
    const bool enabled = JniHelper::callStaticBooleanMethod(voiceUitty(), "isAudioEnable", "()Z");
    // Only a positive answer is logged, so a missing line means the result was false.
    if (enabled) engine::log("AudioJNI_isAudioEnable OK");
    return enabled;
}

std::string AudioJNI_getPyForCharacter(const std::string& text) {
    return JniHelper::callStaticStringMethod(voiceUitty(), "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;",
                                             {JavaValue(text)});
}

std::string AudioJNI_soundSend(const std::string& /*text*/) {
    // Read on every tick while a loudness hat waits: looked up once.
    static android::JavaMethodHandle method("sdk_utils/SDKCommonUtils", "getAudioSensorValue", "()Ljava/lang/String;");
    // The handle is static, so later calls reuse it instead of naming the class and method again.
    std::string level = JniHelper::callStaticStringMethod(method);
    engine::log("AudioJNI__getAudioSensorValue--%s", level.c_str());
    return level;
}

void AudioJNI_setLanguages(int language) {
    // The fixed-width cast matches the "I" in the signature, a 32-bit Java int.
    JniHelper::callStaticVoidMethod(voiceUitty(), "language", "(I)V", {JavaValue(int32_t(language))});
    androidLog("----------AudioJNI_setLanguages---------------------------");
}

void AudioJNI_speechSynthesis(const std::string& text) {
    JniHelper::callStaticVoidMethod(JniHelper::appClass("audio/XunFeiUtils"), "XunFeiStart", "(Ljava/lang/String;)V",
                                    {JavaValue(text)});
    engine::log("AudioJNI_speechSynthesis");
}
