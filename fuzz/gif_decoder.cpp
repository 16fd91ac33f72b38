// GIFs come from downloaded course packages. Any bytes must decode without a crash or an
// allocation beyond the limits; what decodes has a texture and a sprite frame for every frame,
// plays, and leaves the engine's caches empty once its sprite is gone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "ui/CacheGifData.h"

namespace {

constexpr const char* kName = "/fuzz/course_a3.gif";

// Fetches each frame's sprite frame and texture from the two caches under one shared name and
// compares pointers, so an equal copy would not pass. Call it only after a successful decode,
// since zero frames traps.
void checkFrames(CacheGifData* gif) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    if (gif->getFrameCount() == 0) __builtin_trap();
    int64_t total = 0;
    for (size_t i = 0; i < gif->getFrameCount(); ++i) {
        const GifSprieFrame* frame = gif->getFrame(i);
        const std::string name = gif->getGifFrameName(frame->frameIndex);
        engine::SpriteFrame* cached = frames->getSpriteFrameByName(name);
        if (!cached || cached != frame->getSpriteFrame()) __builtin_trap();
        engine::Texture2D* texture = textures->getTextureForKey(name);
        if (!texture || texture != cached->getTexture()) __builtin_trap();
        // Each side is widened before the multiplication, so the product is not computed in int. A
        // 10 by 5 texture gives 50 pixels and must hold 200 bytes.
        const size_t pixels = size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh());
        if (pixels == 0 || texture->getPixels().size() != pixels * 4) __builtin_trap();
        if (frame->delayMs < 50) __builtin_trap();
        total += frame->delayMs;
    }
    // Delays of 50 and 120 ms must give a total of exactly 170.
    if (total != gif->getTotalMs()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::LogSink::getInstance()->toMemory(0);
        return true;
    }();
    (void)quiet;

    auto* gif = new CacheGifData();
    if (gif->initWithData(kName, data, size)) {
        checkFrames(gif);
        // 49 and 50 straddle the shortest delay checkFrames accepts; 4000000000 fits an unsigned
        // 32-bit int but not a signed one, so a careless conversion could show as a negative play
        // time.
        for (unsigned int ms : {0u, 49u, 50u, 1000u, 65535u, 1u, 4000000000u}) {
            gif->updateGif(ms);
            if (gif->getPlayMs() < 0 || gif->getPlayMs() > gif->getTotalMs()) __builtin_trap();
            // A single-frame GIF is exempt: its shown index may stay negative.
            if (gif->getFrameCount() > 1 && gif->getShownIndex() < 0) __builtin_trap();
        }
        gif->update(1.5f);
        gif->update(1.0f / 60.0f);
    }
    // Runs after a failed decode too, so a half-read GIF must also leave both caches empty. The
    // pool is cleared by hand because no main loop runs here, and before the counts, so that
    // references still waiting in it are dropped first.
    gif->release();
    engine::Director::getInstance()->getAutoreleasePool()->clear();
    if (engine::Director::getInstance()->getTextureCache()->count() != 0) __builtin_trap();
    if (engine::SpriteFrameCache::getInstance()->count() != 0) __builtin_trap();
    return 0;
}
