/*
 * Plays and stops sounds by passing each call on to the engine's audio object, turning a bare
 * sound name into its path under "music/" first.
 */
#include "core/AudioCache.h"

#include <new>

#include "engine/media/SimpleAudioEngine.h"

namespace {

// Returns a reference to the one static pointer, so getInstance() and destroyInstance() read and
// change the same slot.
AudioCache*& instanceSlot() {
    static AudioCache* instance = nullptr;
    return instance;
}

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

}  // namespace

AudioCache* AudioCache::getInstance() {
    AudioCache*& instance = instanceSlot();
    // With nothrow, a failed allocation leaves null here, and the next call tries again.
    if (!instance) instance = new (std::nothrow) AudioCache();
    return instance;
}

void AudioCache::destroyInstance() {
    AudioCache*& instance = instanceSlot();
    if (instance) instance->release();
    instance = nullptr;
}

unsigned int AudioCache::playEffect(const std::string& name, bool loop) {
    audio()->stopAllEffects();
    return audio()->playEffect(fullPathForAudioName(name), loop, 1.0f, 0.0f, 1.0f);
}

void AudioCache::stopEffect(unsigned int id) { audio()->stopEffect(id); }

void AudioCache::stopAllEffects() { audio()->stopAllEffects(); }

void AudioCache::playBackgroundMusic(const std::string& name, bool loop) {
    audio()->playBackgroundMusic(fullPathForAudioName(name), loop);
}

void AudioCache::stopBackgroundMusic(bool release) { audio()->stopBackgroundMusic(release); }

std::string AudioCache::fullPathForAudioName(const std::string& name) const { return "music/" + name; }
