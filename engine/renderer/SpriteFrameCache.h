#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name. The cache holds exactly one reference to each entry, so a frame that only
// the cache keeps has a reference count of 1. A process-wide object that is never destroyed.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adding a different frame under a taken name replaces (and releases) the old one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    // Every entry whose frame shows this texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Entries nothing else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }
    // For tests: empties the cache.
    void reset() { removeSpriteFrames(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, SpriteFrame*> frames_;
};

}  // namespace engine
