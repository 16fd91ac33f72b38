/*
 * Checks a sprite that plays a GIF from decoded frames held in the shared texture and sprite frame
 * caches. The tests write GIF files with a small encoder, create sprites from them, and then
 * compare cache contents, timing and clean-up. Both caches are process-wide, so tests that count
 * entries rely on earlier sprites having been released.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/GifWriter.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/CacheGifData.h"

namespace {

using testing_support::GifWriter;

class CacheGifDataTest : public UiFixture {
protected:
    // A GIF under res/gif/ of the resource root; returns the name the app would use.
    std::string putGif(const std::string& file, const std::vector<uint8_t>& bytes) {
        put("res/gif/" + file, std::string(bytes.begin(), bytes.end()));
        return "gif/" + file;
    }
    std::string putGif(const std::string& file, const GifWriter::Picture& picture) {
        return putGif(file, GifWriter::encode(picture));
    }
    std::string fullPath(const std::string& name) const { return engine::FileUtils::getInstance()->fullPathForFilename(name); }

    // A sprite held by the test alone; null when init refuses (the object is then deleted).
    static engine::RefPtr<CacheGifData> make(const std::string& name) {
        auto* gif = new CacheGifData();
        engine::RefPtr<CacheGifData> held;
        if (gif->init(name)) held = gif;
        // The new object starts with one reference and the holder takes its own before this
        // release. An accepted sprite is thus left with the holder's reference alone, and a
        // refused one has none.
        gif->release();
        return held;
    }

    static engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }
    static engine::SpriteFrameCache* frameCache() { return engine::SpriteFrameCache::getInstance(); }
    static bool updateScheduled(engine::Node* node) {
        return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(node);
    }
};

TEST_F(CacheGifDataTest, FramesAreCachedUnderTheFullPathAndTheirIndex) {
    // The extension is in capitals on purpose: the check for .gif must ignore case.
    const std::string name = putGif("tip.GIF", GifWriter::solidFrames(3, 2, {10, 20, 5}));
    engine::RefPtr<CacheGifData> gif = make(name);
    ASSERT_TRUE(gif);
    const std::string full = fullPath(name);
    EXPECT_EQ(gif->getGifPath(), full);
    EXPECT_EQ(gif->getFrameCount(), 3u);
    // GIF delays are in hundredths of a second: 10 + 20 + 5 = 35, which makes 350 ms.
    EXPECT_EQ(gif->getTotalMs(), 350);
    EXPECT_TRUE(updateScheduled(gif.get()));
    EXPECT_EQ(gif->getContentSize(), engine::Size(3, 2));
    const uint8_t colours[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        // The same key, full path plus "_" and the index from 0, serves both the texture cache and
        // the sprite frame cache.
        const std::string frameName = full + "_" + std::to_string(i);
        engine::SpriteFrame* frame = frameCache()->getSpriteFrameByName(frameName);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame, gif->getFrame(static_cast<size_t>(i))->getSpriteFrame());
        EXPECT_EQ(frame->getTexture(), textures()->getTextureForKey(frameName));
        EXPECT_EQ(frame->getRect(), engine::Rect(0, 0, 3, 2));
        const std::vector<uint8_t>& pixels = frame->getTexture()->getPixels();
        // 3 x 2 pixels of four bytes each, so 24 bytes, with red, green, blue and alpha in that
        // order.
        ASSERT_EQ(pixels.size(), 3u * 2 * 4);
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), std::vector<uint8_t>(colours[i], colours[i] + 4));
    }
    EXPECT_TRUE(gif->isFrameDisplayed(gif->getFrame(0)->getSpriteFrame()));

    // One frame: shown, and nothing to play.
    engine::RefPtr<CacheGifData> still = make(putGif("still.gif", GifWriter::solidFrames(2, 2, {7})));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->getFrameCount(), 1u);
    // A single frame never changes, so no update is scheduled for it.
    EXPECT_FALSE(updateScheduled(still.get()));
    EXPECT_EQ(still->getContentSize(), engine::Size(2, 2));
}

TEST_F(CacheGifDataTest, PlaysOnTheFrameClockAndLoops) {
    // 100, 200 and 50 ms.
    engine::RefPtr<CacheGifData> gif = make(putGif("tip.gif", GifWriter::solidFrames(2, 2, {10, 20, 5})));
    ASSERT_TRUE(gif);
    struct Step {
        unsigned int ms;
        int shown;
        int position;
    };
    // Steps add up from one row to the next. A frame lasts up to and including its end time: frame
    // 0 is shown to 100 ms, frame 1 from 101 to 300 and frame 2 from 301 to 350, after which 351
    // becomes 1. In the long step 350 + 2000 = 2350, and less six loops of 350 that leaves 250, in
    // frame 1. Then 250 + 801 = 1051, which is three loops and 1 ms.
    const Step steps[] = {{0, 0, 0},   {100, 0, 100}, {1, 1, 101},   {199, 1, 300},
                          {1, 2, 301}, {49, 2, 350},  {1, 0, 1},     {349, 2, 350},
                          // One very long step: the position wraps by the remainder.
                          {2000, 1, 250}, {801, 0, 1}};
    for (const Step& s : steps) {
        gif->updateGif(s.ms);
        EXPECT_EQ(gif->getShownIndex(), s.shown) << "+" << s.ms;
        EXPECT_EQ(gif->getPlayMs(), s.position) << "+" << s.ms;
        EXPECT_TRUE(gif->isFrameDisplayed(gif->getFrame(static_cast<size_t>(s.shown))->getSpriteFrame()));
    }

    // On the scene it plays by itself: a 1/64 s frame is 15 whole milliseconds.
    engine::RefPtr<CacheGifData> played = make("gif/tip.gif");
    scene->addChild(played.get());
    // A step of 15.625 ms loses its fraction each time, so seven steps give 7 x 15 = 105 and not
    // 109. That is just past the 100 ms of frame 0.
    frames.step(7);
    EXPECT_EQ(played->getPlayMs(), 105);
    EXPECT_EQ(played->getShownIndex(), 1);
    // A frame over a second (the app was away) moves nothing.
    frames.step(1, 1.2f);
    EXPECT_EQ(played->getPlayMs(), 105);
    // A whole second: 1105 ms, three loops and 55 ms.
    frames.step(1, 1.0f);
    EXPECT_EQ(played->getPlayMs(), 55);
    played->removeFromParent();
}

TEST_F(CacheGifDataTest, SpritesOfOneFileShareTheirFramesAndTheLastOneClearsThem) {
    const std::string name = putGif("tip.gif", GifWriter::solidFrames(2, 2, {10, 20, 5}));
    engine::RefPtr<CacheGifData> first = make(name);
    ASSERT_TRUE(first);
    const size_t textureCount = textures()->count();
    const size_t frameCount = frameCache()->count();
    EXPECT_EQ(textureCount, 3u);
    EXPECT_EQ(frameCount, 3u);
    engine::Texture2D* firstTexture = first->getFrame(0)->getSpriteFrame()->getTexture();

    engine::RefPtr<CacheGifData> second = make(name);
    ASSERT_TRUE(second);
    EXPECT_EQ(textures()->count(), textureCount);
    // The same texture pointer shows that the second sprite reused the cached frame and did not
    // decode a copy.
    EXPECT_EQ(second->getFrame(0)->getSpriteFrame()->getTexture(), firstTexture);

    // Each shows a frame of its own when the other goes.
    first->updateGif(150);
    // The first sprite is at 150 ms, in frame 1, and the second at 320 ms, in frame 2. Neither
    // position may affect the other, and neither may keep cache entries alive after both have
    // gone.
    second->updateGif(320);
    second.reset();
    // One sprite of the file is left, so all three entries must stay; they go when that one is
    // destroyed.
    EXPECT_EQ(textures()->count(), textureCount);
    EXPECT_EQ(frameCache()->count(), frameCount);
    first.reset();
    EXPECT_EQ(textures()->count(), 0u);
    EXPECT_EQ(frameCache()->count(), 0u);
}

TEST_F(CacheGifDataTest, BadInputIsRefusedWithOneLogLineAndNothingCached) {
    const std::vector<uint8_t> good = GifWriter::encode(GifWriter::solidFrames(4, 4, {10, 10, 10}));
    // Losing the last 12 bytes removes the trailer and cuts into the data of the third frame. The
    // first two frames are intact, so this also shows that no partly loaded file is accepted or
    // left in the caches.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 12);
    std::vector<uint8_t> hugeScreen = good;
    // Bytes 6 and 7 are the screen width, low byte first: 0x1388 is 5000.
    hugeScreen[6] = 0x88;  // 5000 wide
    hugeScreen[7] = 0x13;
    std::vector<uint8_t> badCodeSize = good;
    // The first frame's LZW code size follows its control block and descriptor.
    badCodeSize[13 + 12 + 8 + 10] = 12;
    GifWriter::Picture empty = GifWriter::solidFrames(4, 4, {});

    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a name that does not end in .gif", putGif("tip.png", good)},
        {"a name too short to end in .gif", "gif"},
        {"a missing file", "gif/absent.gif"},
        {"a file that is not a GIF", putGif("text.gif", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})},
        {"a file cut short in its last frame", putGif("cut.gif", truncated)},
        {"a corrupt frame", putGif("corrupt.gif", badCodeSize)},
        {"a screen over 4096 wide", putGif("huge.gif", hugeScreen)},
        {"a file without a frame", putGif("empty.gif", empty)},
        {"a file over 32 MiB", [&] {
             const std::string name = putGif("big.gif", good);
             // Growing a valid file to one byte over the limit leaves its size as the reason for
             // the refusal.
             std::filesystem::resize_file(fullPath(name), (std::uintmax_t(32) << 20) + 1);
             return name;
         }()},
    };
    auto* sink = engine::LogSink::getInstance();
    for (const Case& c : cases) {
        // Log lines go to memory and are cleared for each case, so the count of one belongs to
        // that file alone.
        sink->toMemory(64);
        sink->clear();
        EXPECT_FALSE(make(c.name)) << c.what;
        EXPECT_EQ(sink->lines().size(), 1u) << c.what;
        EXPECT_EQ(textures()->count(), 0u) << c.what;
        EXPECT_EQ(frameCache()->count(), 0u) << c.what;
    }
    // Puts logging back on the console before the last check, which shows that the refusals do not
    // stop a good file from loading.
    sink->toConsole();
    EXPECT_TRUE(make(putGif("good.gif", good)));
}

}  // namespace
