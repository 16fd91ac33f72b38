/*
 * Turns a GIF into a list of cached sprite frames with their delays, and picks one by play time.
 * Both init paths drop the old frames, open a decoder and meet in decode, which lists the frames
 * and shows the first. updateGif then walks the list's delays to find the frame due. The cache
 * names are built from gifPath and the frame index, so releaseFrames has to run while gifPath
 * still names the frames in the list.
 */
#include "ui/CacheGifData.h"

#include <cctype>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "ui/GIFMovieData.h"

namespace {

bool hasGifEnding(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string ending = path.substr(path.size() - 4);
    // The casts matter for non-ASCII names: std::tolower is undefined for a negative char.
    return ending[0] == '.' && std::tolower(static_cast<unsigned char>(ending[1])) == 'g' &&
           std::tolower(static_cast<unsigned char>(ending[2])) == 'i' &&
           std::tolower(static_cast<unsigned char>(ending[3])) == 'f';
}

}  // namespace

CacheGifData::CacheGifData() = default;

CacheGifData::~CacheGifData() { releaseFrames(); }

bool CacheGifData::refuse(const std::string& name, const std::string& reason) {
    engine::log("CacheGifData: \"%s\" refused: %s", name.c_str(), reason.c_str());
    return false;
}

bool CacheGifData::init(const std::string& path) {
    releaseFrames();
    if (!hasGifEnding(path)) return refuse(path, "not a .gif name");
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return refuse(path, "no such file");
    GIFMovieData decoder;
    if (!decoder.init(full)) return refuse(full, decoder.error());
    // The resolved path becomes the cache name, so different relative names for one file share its
    // frames.
    return decode(full, decoder);
}

bool CacheGifData::initWithData(const std::string& name, const unsigned char* data, size_t size) {
    releaseFrames();
    GIFMovieData decoder;
    if (!decoder.initWithData(data, size)) return refuse(name, decoder.error());
    return decode(name, decoder);
}

// Reads until the decoder returns a negative index, which stands for both the end and a failure;
// error() tells them apart afterwards. An error after some good frames still refuses the whole
// file and releases what was listed.
bool CacheGifData::decode(const std::string& name, GIFMovieData& decoder) {
    gifPath = name;
    for (GifFrame frame = decoder.nextFrame(); frame.frameIndex >= 0; frame = decoder.nextFrame()) {
        addGifSpriteFrame(frame);
    }
    std::string reason = decoder.error();
    if (reason.empty() && frames.empty()) reason = "no frame could be shown";
    if (reason.empty() && !initWithSpriteFrame(frames.front()->getSpriteFrame())) reason = "sprite init failed";
    if (!reason.empty()) {
        releaseFrames();
        return refuse(name, reason);
    }
    // A single frame needs no timer. shownIndex is still -1 here, so the first updateGif sets its
    // frame even if that frame is already on show.
    if (frames.size() >= 2) scheduleUpdate();
    return true;
}

void CacheGifData::addGifSpriteFrame(const GifFrame& frame) {
    // Frames come in file order, so an index at or below the last listed one is listed already.
    if (frame.frameIndex < 0 || (!frames.empty() && frame.frameIndex <= frames.back()->frameIndex)) return;
    engine::SpriteFrame* spriteFrame = getGifSpriteFrame(frame.bitmap, frame.frameIndex);
    // A frame that could not be made is left out together with its delay, so the loop gets shorter
    // by that time.
    if (!spriteFrame) return;
    auto entry = std::make_unique<GifSprieFrame>();
    entry->delayMs = frame.delayMs;
    entry->frameIndex = frame.frameIndex;
    entry->setSpriteFrame(spriteFrame);
    frames.push_back(std::move(entry));
    totalMs += frame.delayMs;
}

// The frame's name is looked up first, and on a hit the bitmap is not used. On a miss the texture
// is made, wrapped in a sprite frame covering all of it, and cached.
engine::SpriteFrame* CacheGifData::getGifSpriteFrame(Bitmap* bitmap, int index) {
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    const std::string name = getGifFrameName(index);
    if (engine::SpriteFrame* cached = frameCache->getSpriteFrameByName(name)) return cached;
    engine::Texture2D* texture = createTexture(bitmap, index, true);
    if (!texture) return nullptr;
    // Not autoreleased: the caches and the frame list are its only holders.
    auto* spriteFrame = new (std::nothrow) engine::SpriteFrame();
    if (!spriteFrame) return nullptr;
    if (!spriteFrame->initWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()))) {
        spriteFrame->release();
        return nullptr;
    }
    frameCache->addSpriteFrame(spriteFrame, name);
    // Gives up the reference from new. The cache's hold keeps the frame alive until the caller's
    // list entry takes its own.
    spriteFrame->release();
    return spriteFrame;
}

void CacheGifData::releaseFrames() {
    // The frame on show is held by the sprite itself: let go of it first, so that what is left
    // of a frame's count beyond the cache and this list belongs to other holders.
    setTexture(static_cast<engine::Texture2D*>(nullptr));
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textureCache = engine::Director::getInstance()->getTextureCache();
    for (const auto& entry : frames) {
        engine::SpriteFrame* spriteFrame = entry->getSpriteFrame();
        if (!spriteFrame) continue;
        const std::string name = getGifFrameName(entry->frameIndex);
        // Counts this sprite's own share: one for the list entry, one more if the cache holds this
        // very frame. With two sprites on one file the count is at least 3 against 2, so the first
        // to go leaves the frame cached; the last one finds 2 and removes it.
        const unsigned int own = 1 + (frameCache->getSpriteFrameByName(name) == spriteFrame ? 1 : 0);
        if (spriteFrame->getReferenceCount() > own) continue;
        engine::Texture2D* texture = spriteFrame->getTexture();
        // The name may be missing from the texture cache or belong to another texture; then the
        // texture is removed by pointer, so that another one is not dropped by mistake.
        if (textureCache->getTextureForKey(name) == texture) {
            textureCache->removeTextureForKey(name);
        } else {
            textureCache->removeTexture(texture);
        }
        frameCache->removeSpriteFramesFromTexture(texture);
    }
    frames.clear();
    totalMs = 0;
    playMs = 0;
    shownIndex = -1;
}

std::string CacheGifData::getGifFrameName(int index) { return gifPath + "_" + std::to_string(index); }

void CacheGifData::updateGif(unsigned int ms) {
    // The total is also the divisor of the wrap below, so zero must not get past here.
    if (frames.empty() || totalMs <= 0) return;
    playMs += ms;
    // One loop back; a position still past the loop (a very long frame) wraps by the remainder.
    if (playMs > totalMs) playMs = (playMs - 1) % totalMs + 1;
    // Finds the first frame whose running end reaches the position. With delays 100, 200 and 100,
    // position 100 is still the first frame and 101 the second; 350 plus 100 gives 450, wraps to
    // 50 and shows the first again. An exact 400 stays on the last frame.
    int64_t sum = 0;
    for (const auto& entry : frames) {
        sum += entry->delayMs;
        if (sum < playMs) continue;
        // Skips the switch while the same frame is due, as happens on most ticks of a long delay.
        if (entry->frameIndex != shownIndex) {
            setSpriteFrame(entry->getSpriteFrame());
            shownIndex = entry->frameIndex;
        }
        return;
    }
}
