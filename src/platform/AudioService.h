#pragma once

#include <string>

#include "engine/base/Ref.h"

class AudioPlugin;

// Speech recognition and the microphone level through the Java layer. Keeps the last recognised
// text until the next result; a failed recognition clears it. Main thread only; lives from first
// use to process end.
class AudioService : public engine::Ref {
public:
    // Null only when the service cannot be made.
    static AudioService* getInstance();

    virtual bool init();
    virtual std::string getCharacters() const { return characters; }
    virtual void setCharacters(const std::string& text) { characters = text; }

    void speechRecogition();
    void voiceStop();
    void voiceCancel();
    bool isAudioEnable();
    void settingAuidoEnable();
    std::string getPyForCharacter(const std::string& text);
    // The microphone level as text ("" without Java); the argument is not used.
    std::string soundSend(const std::string& text);

    // Java: recognised text / recognition failed.
    void encodeCharacters(const std::string& text);
    void voiceIdentiFailure();

    AudioPlugin* getPlugin() const { return plugin; }

protected:
    AudioService() = default;

private:
    AudioPlugin* plugin = nullptr;
    std::string characters;
};
