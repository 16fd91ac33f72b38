#pragma once

#include <string>

#include "engine/base/Ref.h"

// The programming blocks' sounds ("music/<name>", found through the search path "res"). Plays
// whatever the sound switch says; each sound cuts off the one before. Main thread only.
class AudioCache : public engine::Ref {
public:
    static AudioCache* getInstance();
    // Releases the instance; the next getInstance() makes a new one.
    static void destroyInstance();

    bool init() { return true; }

    // Stops every playing effect, then plays "music/" + name; the engine's effect id (0 when the file is missing).
    unsigned int playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void playBackgroundMusic(const std::string& name, bool loop = false);
    void stopBackgroundMusic(bool release = false);
    // "music/" + name.
    std::string fullPathForAudioName(const std::string& name) const;

protected:
    AudioCache() = default;
};
