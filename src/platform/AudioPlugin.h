#pragma once

#include <string>

#include "platform/AudioPluginBase.h"

// The speech operations over the Java bridge (AudioJNI_). init() retains the plugin, so it stays
// for good. setLanguages keeps the base's empty operation.
class AudioPlugin : public AudioPluginBase {
public:
    bool init() override;

    void speechRecogition() override;
    void voiceStop() override;
    void voiceCancel() override;
    std::string getPyForCharacter(std::string text) override;
    std::string soundSend(std::string text) override;
    bool isAudioEnable() override;
    void settingAuidoEnable() override;
};
