#include <gtest/gtest.h>

#include "android/JavaLayer.h"
#include "android/JniHelper.h"
#include "android/NativeCallbacks.h"
#include "engine/base/Director.h"

using android::JavaLayer;
using android::JniHelper;
using android::NativeCallbacks;
using android::VoiceUitty;

namespace {

TEST(VoiceUitty, ListeningIsAnsweredWithTheRecognisedTextOrAFailure) {
    JavaLayer::getInstance()->reset();
    std::vector<std::string> heard;
    auto& slots = NativeCallbacks::getInstance()->voiceUitty;
    slots.encodeCharacters = [&](const std::string& t) { heard.push_back(t); };
    // Failures go into the same list as texts, so one comparison covers both the content and the
    // order.
    slots.voiceIdentiFailure = [&] { heard.push_back("<failed>"); };

    VoiceUitty& stand = JavaLayer::getInstance()->voiceUitty();
    const std::string cls = JniHelper::appClass("audio/VoiceUitty");
    // This first call runs with the settings left by the reset and gets no answer, which is why
    // three sessions are counted but two entries are heard.
    JniHelper::callStaticVoidMethod(cls, "onClickVioce", "()V");
    stand.settings().answer = VoiceUitty::Answer::Text;
    stand.settings().recognised = "前进";
    JniHelper::callStaticVoidMethod(cls, "onClickVioce", "()V");
    // Switched before any frame has run, yet the earlier call still delivers its text: an answer
    // is settled when listening starts, not when it is delivered.
    stand.settings().answer = VoiceUitty::Answer::Failure;
    JniHelper::callStaticVoidMethod(cls, "onClickVioce", "()V");
    EXPECT_TRUE(stand.isListening());
    JniHelper::callStaticVoidMethod(cls, "stopListen", "()V");
    EXPECT_FALSE(stand.isListening());
    // Nothing is delivered inside the JNI calls, and stopListen does not discard the answers
    // already queued, as the next frame shows.
    EXPECT_TRUE(heard.empty());
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_EQ(heard, (std::vector<std::string>{"前进", "<failed>"}));
    EXPECT_EQ(stand.listenCount(), 3);

    stand.settings().audioEnabled = false;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(cls, "isAudioEnable", "()Z"));
    // The slots refer to the local list by reference and must not outlive this test.
    NativeCallbacks::getInstance()->clear();
}

}  // namespace
