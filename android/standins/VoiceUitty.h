#pragma once

#include <string>

#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop VoiceUitty: each start of listening is answered at the next frame as the settings say:
// the recognised text (encodeCharacters), a failure (voiceIdentiFailure) or nothing.
class VoiceUitty : public JavaStandIn {
public:
    enum class Answer { Silent, Text, Failure };

    struct Settings {
        Answer answer = Answer::Silent;
        std::string recognised;
        // The microphone permission.
        bool audioEnabled = true;
        bool grantsRequests = true;
    };

    VoiceUitty();

    void install(JavaRegistry& registry) override;
    void restoreDefaults() override;

    Settings& settings() { return settings_; }
    bool isListening() const { return listening_; }
    int listenCount() const { return listenCount_; }
    int language() const { return language_; }

    // The user saying something / recognition failing now (native methods at the next frame).
    void speak(const std::string& text);
    void failRecognition();

private:
    Settings settings_;
    bool listening_ = false;
    int listenCount_ = 0;
    int language_ = -1;
};

}  // namespace android
