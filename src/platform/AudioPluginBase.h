#pragma once

#include <string>

#include "engine/scene/Node.h"

// The speech operations with the answers they give where there is no Java layer: nothing is
// done, texts are empty, recording is not allowed.
class AudioPluginBase : public engine::Node {
public:
    virtual void speechRecogition() {}
    virtual void voiceStop() {}
    virtual void voiceCancel() {}
    virtual std::string getPyForCharacter(std::string) { return ""; }
    virtual std::string soundSend(std::string) { return ""; }
    virtual bool isAudioEnable() { return false; }
    virtual void settingAuidoEnable() {}
    virtual void setLanguages(int) {}
};
