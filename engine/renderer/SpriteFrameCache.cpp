/*
 * Maps names to frames and owns one reference per entry, taken when a frame is added and given
 * back when its entry goes. Each removal edits the map first and releases last, because a release
 * can run a frame's destructor. The bulk removals therefore collect their frames in a vector and
 * hand it to releaseAll.
 */
#include "engine/renderer/SpriteFrameCache.h"

#include <vector>

#include "engine/renderer/SpriteFrame.h"

namespace engine {

namespace {

// Releases after the map is consistent again, so a frame's destructor never sees a half-edited cache.
void releaseAll(const std::vector<SpriteFrame*>& frames) {
    for (SpriteFrame* frame : frames) frame->release();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        // Adding the same pair again must not retain: a second reference for one entry would keep
        // the count above 1, and removeUnusedSpriteFrames would pass over the frame.
        if (it->second == frame) return;
        frame->retain();
        SpriteFrame* old = it->second;
        it->second = frame;
        old->release();
        return;
    }
    frame->retain();
    frames_.emplace(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed; a caller that keeps the frame past its removal must retain it.
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    std::vector<SpriteFrame*> removed;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getTexture() == texture) {
            removed.push_back(it->second);
            // erase returns the next valid iterator, so only the other branch steps forward.
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    releaseAll(removed);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<SpriteFrame*> removed;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // The 1 is the cache's own reference, so this test relies on one retain per entry.
        if (it->second->getReferenceCount() == 1) {
            removed.push_back(it->second);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    releaseAll(removed);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::vector<SpriteFrame*> removed;
    removed.reserve(frames_.size());
    for (auto& entry : frames_) removed.push_back(entry.second);
    frames_.clear();
    releaseAll(removed);
}

}  // namespace engine
