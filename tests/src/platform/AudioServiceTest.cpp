/*
 * Checks the audio service from its public calls down to a simulated Java layer and back. Requests
 * go out through the plugin and are observed as recorded Java calls or as state of the simulated
 * voice object. Recognised text returns through the registered native methods and is kept in the
 * service. The last two tests use the plugin classes directly, without the fixture.
 */
#include <string>

#include "android/JniHelper.h"
#include "android/NativeMethods.h"
#include "platform/AudioPlugin.h"
#include "platform/AudioPluginBase.h"
#include "platform/AudioService.h"
#include "platform/NativeHandlers.h"
#include "tests/src/platform/PlatformFixture.h"

using android::VoiceUitty;

namespace {

class AudioServiceTest : public PlatformFixture {
protected:
    // The base setup runs first, then the native handlers are registered, so answers from Java
    // have a route back before a test asks for any.
    void SetUp() override {
        PlatformFixture::SetUp();
        registerNativeHandlers();
        service = AudioService::getInstance();
        ASSERT_NE(service, nullptr);
    }
    VoiceUitty& voice() { return java().voiceUitty(); }

    // Borrowed from the singleton, so the fixture does not delete it.
    AudioService* service = nullptr;
};

TEST_F(AudioServiceTest, ListeningStartsAndStopsInJava) {
    service->speechRecogition();
    EXPECT_TRUE(voice().isListening());
    EXPECT_EQ(registry().countCalls("VoiceUitty", "onClickVioce"), 1u);
    // Stopping already ends listening; the cancel that follows must still reach Java as a call of
    // its own.
    service->voiceStop();
    EXPECT_FALSE(voice().isListening());
    service->voiceCancel();
    EXPECT_EQ(registry().countCalls("VoiceUitty", "stopListen"), 1u);
    EXPECT_EQ(registry().countCalls("VoiceUitty", "cancelListen"), 1u);
}

TEST_F(AudioServiceTest, RecognisedTextIsKeptUntilAFailureClearsIt) {
    EXPECT_EQ(service->getCharacters(), "");
    voice().settings().answer = VoiceUitty::Answer::Text;
    voice().settings().recognised = "前进";
    service->speechRecogition();
    EXPECT_EQ(service->getCharacters(), "");  // Java answers on a later frame
    // Delivers the waiting answer; without this step the text would still be empty.
    frame();
    EXPECT_EQ(service->getCharacters(), "前进");

    // Starting and stopping again leaves the last text alone.
    voice().settings().answer = VoiceUitty::Answer::Silent;
    service->speechRecogition();
    service->voiceStop();
    frame();
    EXPECT_EQ(service->getCharacters(), "前进");

    // Cleared so that the last line checked below was written after this point, during the
    // failure.
    engine::AndroidLog::getInstance()->clear();
    voice().failRecognition();
    frame();
    EXPECT_EQ(service->getCharacters(), "");
    const auto& lines = engine::AndroidLog::getInstance()->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().tag, "KelWork-orrin");
}

// Calling the exported functions directly changes the text at once, with no frame() in between.
TEST_F(AudioServiceTest, NativeMethodsReachTheServiceDirectly) {
    Java_com_tolvex_orrin_audio_VoiceUitty_encodeCharacters("后退");
    EXPECT_EQ(service->getCharacters(), "后退");
    Java_com_tolvex_orrin_audio_VoiceUitty_voiceIdentiFailure();
    EXPECT_EQ(service->getCharacters(), "");
}

TEST_F(AudioServiceTest, RecordingPermissionIsFalseWithoutJavaOrWithoutConsent) {
    EXPECT_TRUE(service->isAudioEnable());
    voice().settings().audioEnabled = false;
    EXPECT_FALSE(service->isAudioEnable());
    service->settingAuidoEnable();
    EXPECT_EQ(registry().countCalls("VoiceUitty", "settingAuidoEnable"), 1u);
    // Emptying the registry removes the Java methods, so the service falls back to false whatever
    // the consent setting says.
    registry().clear();
    EXPECT_FALSE(service->isAudioEnable());
}

TEST_F(AudioServiceTest, MicrophoneLevelIsTextFromJavaOrEmpty) {
    java().sdkCommonUtils().settings().soundLevel = "63";
    EXPECT_EQ(service->soundSend(""), "63");
    // The argument has no influence on the level: both calls return the text set on the Java side.
    EXPECT_EQ(service->soundSend("whatever"), "63");
    registry().clear();
    EXPECT_EQ(service->soundSend(""), "");
}

TEST_F(AudioServiceTest, PinyinComesFromJavaOrIsEmpty) {
    // The test supplies its own Java method, and its signature must match the one the native side
    // looks up.
    registry().registerMethod(android::JniHelper::appClass("audio/VoiceUitty"), "resultPinyin",
                              "(Ljava/lang/String;)Ljava/lang/String;",
                              [](const std::vector<android::JavaValue>&) { return android::JavaValue("qianjin"); });
    EXPECT_EQ(service->getPyForCharacter("前进"), "qianjin");
    registry().clear();
    EXPECT_EQ(service->getPyForCharacter("前进"), "");
}

// These are the results a plugin gets when it overrides nothing.
TEST(AudioPluginBaseTest, DefaultsWithoutJava) {
    AudioPluginBase base;
    EXPECT_FALSE(base.isAudioEnable());
    EXPECT_EQ(base.soundSend("x"), "");
    EXPECT_EQ(base.getPyForCharacter("x"), "");
}

TEST(AudioPluginTest, LanguageIsNotBridged) {
    // The call record is shared between tests, so earlier calls would make the emptiness check
    // fail.
    android::JavaLayer::getInstance()->registry().clearCalls();
    AudioPlugin plugin;
    // AudioJNI_setLanguages does reach Java, but the plugin's method of the same name must leave
    // no call behind.
    plugin.setLanguages(2);
    EXPECT_TRUE(android::JavaLayer::getInstance()->registry().calls().empty());
}

}  // namespace
