#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/GifBase.h"
#include "ui/GifSprieFrame.h"

namespace engine {
class SpriteFrame;
}
class GIFMovieData;
struct GifFrame;

// An animated GIF that decodes every frame once, at init, into a texture and a sprite frame kept
// in the engine's caches under "<full path>_<frame index>", then switches between them as it
// plays, looping for ever. A second sprite of the same file finds the cached frames and makes no
// texture. When the last sprite of a file goes, nothing of that file stays cached; while another
// lives, everything stays.
//
// Built with the constructor, then init; the caller autoreleases it on success and deletes it on
// failure. A refused file (see init) leaves nothing cached and writes one log line.
class CacheGifData : public GifBase {
public:
    CacheGifData();
    ~CacheGifData() override;

    using GifBase::init;
    // path: a name ending in ".gif" (any letter case), resolved through the file utilities; a full
    // path resolves to itself. False for another name, a missing file, one giflib cannot read (not
    // a GIF, truncated, corrupt), one beyond the decoder's limits, or one without a frame.
    virtual bool init(const std::string& path);
    // The frame's sprite frame, from the sprite-frame cache when it holds the frame's name;
    // otherwise made from the picture (texture and all) and cached. Null when it cannot be made.
    virtual engine::SpriteFrame* getGifSpriteFrame(Bitmap* bitmap, int index);

    // The bytes of a GIF file held in memory, cached under name (a full path). False as for init.
    bool initWithData(const std::string& name, const unsigned char* data, size_t size);

    // Adds ms to the play position, within the loop, and shows the frame that position falls in.
    void updateGif(unsigned int ms) override;
    std::string getGifFrameName(int index) override;

    // --- state, for the host and tests
    size_t getFrameCount() const { return frames.size(); }
    const GifSprieFrame* getFrame(size_t i) const { return i < frames.size() ? frames[i].get() : nullptr; }
    int64_t getTotalMs() const { return totalMs; }
    int64_t getPlayMs() const { return playMs; }
    int getShownIndex() const { return shownIndex; }

private:
    bool decode(const std::string& name, GIFMovieData& decoder);
    void addGifSpriteFrame(const GifFrame& frame);
    bool refuse(const std::string& name, const std::string& reason);
    // Lets go of every frame; the pictures no other holder uses leave the caches.
    void releaseFrames();

    // 64 bits: thousands of frames of up to 655 s each can be listed.
    int64_t totalMs = 0;
    int64_t playMs = 0;
    int shownIndex = -1;
    std::vector<std::unique_ptr<GifSprieFrame>> frames;
};
