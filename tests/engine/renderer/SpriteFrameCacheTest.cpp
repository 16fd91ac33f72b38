/*
 * Checks who owns what between sprite frames, their textures and the two caches, mostly by reading
 * exact reference counts. The tests put raw-pixel textures in the director's texture cache, cut
 * frames from them and hand the frames to the shared frame cache. A new frame is also held by a
 * pool until a turn of the main loop, so frame counts are read only after mainLoop has run. Both
 * caches outlive a single test, which is why the fixture resets them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using engine::Director;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The next test uses the same singletons, and its checks on count() rely on starting with an
    // empty frame cache.
    void TearDown() override {
        frames_->reset();
        Director::getInstance()->reset();
    }

    // A cached texture of raw pixels, as an animated picture makes for each of its frames.
    Texture2D* frameTexture(const std::string& key, int w = 4, int h = 3) {
        // Four bytes a pixel, so the default 4 x 3 takes 48 bytes. The sizes are widened before
        // multiplying, so the product is not computed in int.
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0xFF);
        RefPtr<Image> img(Image::create());
        EXPECT_TRUE(img->initWithRawData(pixels.data(), pixels.size(), w, h, 8));
        // The texture cache's reference keeps the texture alive once img is released here; callers
        // get a pointer they do not own.
        return textures_->addImage(img.get(), key);
    }

    SpriteFrameCache* frames_ = SpriteFrameCache::getInstance();
    TextureCache* textures_ = Director::getInstance()->getTextureCache();
};

TEST_F(SpriteFrameCacheTest, FrameKeepsTextureRectAndPackingData) {
    Texture2D* texture = frameTexture("t");
    SpriteFrame* plain = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 3));
    EXPECT_EQ(plain->getTexture(), texture);
    // One reference is the texture cache's, the other the frame's.
    EXPECT_EQ(texture->getReferenceCount(), 2u) << "the frame retains its texture";
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSize(), engine::Size(4, 3));

    SpriteFrame* packed =
        SpriteFrame::createWithTexture(texture, Rect(1, 1, 2, 2), true, engine::Vec2(0.5f, -1), engine::Size(6, 5));
    // The clone has to carry over the rotation, offset and original size as well as the rectangle;
    // the loop checks both frames against the same values.
    SpriteFrame* copy = packed->clone();
    for (SpriteFrame* f : {packed, copy}) {
        EXPECT_TRUE(f->isRotated());
        EXPECT_EQ(f->getRect(), Rect(1, 1, 2, 2));
        EXPECT_EQ(f->getOffset(), engine::Vec2(0.5f, -1));
        EXPECT_EQ(f->getOriginalSize(), engine::Size(6, 5));
    }
    // Three frames hold the texture by now, so a count of 1 afterwards shows that the clone lets
    // go of it too.
    Director::getInstance()->mainLoop(1.0f / 64);  // the pool lets the frames go
    EXPECT_EQ(texture->getReferenceCount(), 1u);
}

// An animated picture's clean-up reads these counts: 1 when only the cache holds a frame, 2 when
// the cache and one sprite do.
TEST_F(SpriteFrameCacheTest, CacheHoldsExactlyOneReference) {
    Texture2D* texture = frameTexture("gif_0");
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 3));
    RefPtr<SpriteFrame> held(frame);
    frames_->addSpriteFrame(frame, "gif_0");
    frames_->addSpriteFrame(frame, "gif_0");  // the same frame again: no second reference
    Director::getInstance()->mainLoop(1.0f / 64);
    // The cache and held make 2. A second reference taken by the repeated add would make it 3.
    EXPECT_EQ(frame->getReferenceCount(), 2u);
    EXPECT_EQ(frames_->getSpriteFrameByName("gif_0"), frame);
    held.reset();
    EXPECT_EQ(frame->getReferenceCount(), 1u);
    EXPECT_EQ(frames_->getSpriteFrameByName("missing"), nullptr);
    EXPECT_FALSE(frames_->hasSpriteFrame("missing"));

    // A different frame under the name replaces the old one.
    SpriteFrame* other = SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1));
    // Without this reference the cache would free the old frame on replacement, and the count
    // below would be read from a dead object.
    RefPtr<SpriteFrame> watch(frame);
    frames_->addSpriteFrame(other, "gif_0");
    EXPECT_EQ(frame->getReferenceCount(), 1u) << "released by the cache";
    EXPECT_EQ(frames_->getSpriteFrameByName("gif_0"), other);
    EXPECT_EQ(frames_->count(), 1u);
}

TEST_F(SpriteFrameCacheTest, FramesOfATextureGoTogether) {
    Texture2D* t0 = frameTexture("gif_0");
    Texture2D* t1 = frameTexture("gif_1");
    frames_->addSpriteFrame(SpriteFrame::createWithTexture(t0, Rect(0, 0, 4, 3)), "gif_0");
    frames_->addSpriteFrame(SpriteFrame::createWithTexture(t0, Rect(0, 0, 2, 2)), "gif_0_part");
    frames_->addSpriteFrame(SpriteFrame::createWithTexture(t1, Rect(0, 0, 4, 3)), "gif_1");
    // The pool must let go first. If it still held the two frames of t0, they would outlive their
    // removal and t0 would end at 3 references instead of 1.
    Director::getInstance()->mainLoop(1.0f / 64);
    ASSERT_EQ(frames_->count(), 3u);

    // The order an animated picture uses: the texture leaves its cache, then its frames.
    RefPtr<Texture2D> watch(t0);
    textures_->removeTexture(t0);
    frames_->removeSpriteFramesFromTexture(t0);
    EXPECT_EQ(frames_->count(), 1u);
    EXPECT_TRUE(frames_->hasSpriteFrame("gif_1"));
    EXPECT_EQ(t0->getReferenceCount(), 1u) << "only this test still holds it";
    // A null texture is accepted and removes nothing, as is a name already gone, tried below.
    frames_->removeSpriteFramesFromTexture(nullptr);

    frames_->removeSpriteFrameByName("gif_1");
    frames_->removeSpriteFrameByName("gif_1");
    EXPECT_EQ(frames_->count(), 0u);
    EXPECT_EQ(t1->getReferenceCount(), 1u) << "back to the texture cache's own";
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAreDropped) {
    Texture2D* texture = frameTexture("t");
    SpriteFrame* used = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 3));
    RefPtr<SpriteFrame> holder(used);
    frames_->addSpriteFrame(used, "used");
    frames_->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1)), "unused");
    // Until this runs the pool's reference makes the second frame look used as well, and it would
    // survive the clean-up.
    Director::getInstance()->mainLoop(1.0f / 64);
    frames_->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames_->hasSpriteFrame("used"));
    EXPECT_FALSE(frames_->hasSpriteFrame("unused"));
    // Unlike the call above, this one empties the cache even of frames held elsewhere; holder's
    // reference is the 1 left at the end.
    frames_->removeSpriteFrames();
    EXPECT_EQ(frames_->count(), 0u);
    EXPECT_EQ(used->getReferenceCount(), 1u);
}

}  // namespace
