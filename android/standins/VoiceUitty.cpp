/*
 * Plays the speech recogniser: a start of listening is counted and, depending on settings_.answer,
 * leads to a recognised text or a failure for native code. speak and failRecognition serve both
 * that path and direct callers, and both go through deliver.
 */
#include "android/standins/VoiceUitty.h"

#include "android/NativeMethods.h"

namespace android {

VoiceUitty::VoiceUitty() : JavaStandIn("audio/VoiceUitty") {}

void VoiceUitty::install(JavaRegistry& r) {
    add(r, "onClickVioce", "()V", [this](const Args&) {
        listening_ = true;
        ++listenCount_;
        // An answer doesn't end the listening: listening_ stays set until stopListen, cancelListen
        // or restoreDefaults clears it.
        if (settings_.answer == Answer::Text) speak(settings_.recognised);
        if (settings_.answer == Answer::Failure) failRecognition();
        return JavaValue();
    });
    add(r, "stopListen", "()V", [this](const Args&) {
        listening_ = false;
        return JavaValue();
    });
    add(r, "cancelListen", "()V", [this](const Args&) {
        listening_ = false;
        return JavaValue();
    });
    add(r, "settingAuidoEnable", "()V", [this](const Args&) {
        // A refused request leaves audioEnabled as it was, so a permission already given is kept.
        if (settings_.grantsRequests) settings_.audioEnabled = true;
        return JavaValue();
    });
    add(r, "isAudioEnable", "()Z", [this](const Args&) { return JavaValue(settings_.audioEnabled); });
    // No pinyin dictionary on the desktop: the text comes back as it is.
    add(r, "resultPinyin", "(Ljava/lang/String;)Ljava/lang/String;", [](const Args& a) { return a.at(0); });
    add(r, "language", "(I)V", [this](const Args& a) {
        language_ = a.at(0).asInt();
        return JavaValue();
    });
}

void VoiceUitty::restoreDefaults() {
    settings_ = Settings();
    listening_ = false;
    listenCount_ = 0;
    // Stays -1 until Java calls language.
    language_ = -1;
}

void VoiceUitty::speak(const std::string& text) {
    // Copied into the lambda, which outlives this call.
    deliver([text] { Java_com_tolvex_orrin_audio_VoiceUitty_encodeCharacters(text); });
}

void VoiceUitty::failRecognition() {
    deliver([] { Java_com_tolvex_orrin_audio_VoiceUitty_voiceIdentiFailure(); });
}

}  // namespace android
