/*
 * Checks the native functions that forward audio requests to Java. A table drives the first test:
 * each row pairs a native call with the Java method it should reach and the results expected. The
 * second test looks at the log lines written by the stop and cancel functions.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "platform/AudioJNI.h"
#include "support/JavaBridgeCheck.h"

using android::JavaValue;
using engine::AndroidLog;
using testsupport::appClass;
using testsupport::voidCall;

// A row holds a label, the native call, the Java class, method, JNI signature and arguments, then
// Java's answer, the expected result and the result when the method is missing. JNI finds methods
// by exact name and signature, so spellings such as onClickVioce must match the Java side. The raw
// boolean 2 expects false, since only 1 counts as true.
TEST(AudioJNITest, EachFunctionReachesItsJavaMethodAndFallsBackWhenMissing) {
    const std::string voice = appClass("audio/VoiceUitty");
    // Stands for no value in rows whose Java method returns void.
    const JavaValue none;
    testsupport::checkJavaBridge({
        {"speechRecogition", voidCall([] { AudioJNI_speechRecogition(); }), voice, "onClickVioce", "()V", {}, none,
         none, none},
        {"voiceStop", voidCall([] { AudioJNI_voiceStop(); }), voice, "stopListen", "()V", {}, none, none, none},
        {"voiceCancel", voidCall([] { AudioJNI_voiceCancel(); }), voice, "cancelListen", "()V", {}, none, none, none},
        {"settingAuidoEnable", voidCall([] { AudioJNI_settingAuidoEnable(); }), voice, "settingAuidoEnable", "()V", {},
         none, none, none},
        {"isAudioEnable", [] { return JavaValue(AudioJNI_isAudioEnable()); }, voice, "isAudioEnable", "()Z", {},
         JavaValue(true), JavaValue(true), JavaValue(false)},
        {"isAudioEnable 2 is not true", [] { return JavaValue(AudioJNI_isAudioEnable()); }, voice, "isAudioEnable",
         "()Z", {}, JavaValue::rawBoolean(2), JavaValue(false), JavaValue(false)},
        {"getPyForCharacter", [] { return JavaValue(AudioJNI_getPyForCharacter("前进")); }, voice, "resultPinyin",
         "(Ljava/lang/String;)Ljava/lang/String;", {JavaValue("前进")}, JavaValue("qianjin"), JavaValue("qianjin"),
         JavaValue("")},
        // The microphone level comes from SDKCommonUtils; the argument stays on the native side.
        {"soundSend", [] { return JavaValue(AudioJNI_soundSend("ignored")); }, appClass("sdk_utils/SDKCommonUtils"),
         "getAudioSensorValue", "()Ljava/lang/String;", {}, JavaValue("57"), JavaValue("57"), JavaValue("")},
        {"setLanguages", voidCall([] { AudioJNI_setLanguages(2); }), voice, "language", "(I)V",
         {JavaValue(int32_t(2))}, none, none, none},
        {"speechSynthesis", voidCall([] { AudioJNI_speechSynthesis("你好"); }), appClass("audio/XunFeiUtils"),
         "XunFeiStart", "(Ljava/lang/String;)V", {JavaValue("你好")}, none, none, none},
    });
}

TEST(AudioJNITest, StopAndCancelWriteTheirAndroidLogLines) {
    // The log is one shared instance, so older lines must go before the count of two can hold.
    AndroidLog::getInstance()->clear();
    AudioJNI_voiceStop();
    AudioJNI_voiceCancel();
    const auto& lines = AndroidLog::getInstance()->lines();
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "KelWork-orrin");
    EXPECT_EQ(lines[0].priority, AndroidLog::Debug);
    EXPECT_EQ(lines[0].text, "AudioJNI_voiceStop");
    EXPECT_EQ(lines[1].text, "AudioJNI_voiceCancel");
}
