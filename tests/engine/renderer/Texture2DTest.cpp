/*
 * Checks that a texture opened from a file takes just its size from the PNG header and decodes the
 * pixels when it is first drawn, while a texture made from an image has its pixels at once. The
 * tests write small pictures or bare headers into a temporary folder, then question the texture
 * directly or draw it through a sprite and read one pixel. Sprites load through the director's
 * texture cache, so what was decoded, or failed to decode, carries over from one draw to the next
 * within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Bitmap.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

using sim::PngFiles;

namespace fs = std::filesystem;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;

namespace {

class Texture2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File names are appended to dir_ with no separator, so the path has to end in one;
        // otherwise the files would land beside the folder and escape the clean-up.
        dir_ = testing_support::TempFolder::make("orrin-texture");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // The log sink and the texture cache are shared by the whole process, so both are put back
        // for the next test.
        engine::LogSink::getInstance()->toConsole();
        engine::Director::getInstance()->reset();
        fs::remove_all(dir_);
    }

    // A 1 x 1 capture of a sprite of the file, drawn at its centre.
    static engine::Color4B drawnColour(const std::string& path) {
        RefPtr<engine::Node> root(engine::Node::create());
        root->setContentSize(engine::Size(1, 1));
        engine::Sprite* sprite = engine::Sprite::create(path);
        // With its corner on the root's corner, the sprite covers the one captured pixel whatever
        // its size. The pictures that do decode are filled with one colour, so it does not matter
        // which of their pixels lands there.
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        root->addChild(sprite);
        return engine::utils::captureNode(root.get())->getPixel(0, 0);
    }
    static size_t linesWith(const std::string& part) {
        size_t n = 0;
        // Adds 1 for a line that contains the text, however often it occurs in it. The sink must
        // have been switched to memory beforehand.
        for (const std::string& line : engine::LogSink::getInstance()->lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    std::string dir_;
};

TEST_F(Texture2DTest, SizeComesFromTheHeaderOfEveryKindOfPng) {
    struct Case {
        PngFiles::Kind kind;
        int width;
        int height;
    };
    // Three of the sizes have different widths and heights, so swapping the two would be noticed.
    const Case cases[] = {
        {PngFiles::Kind::Rgba, 1, 1},
        {PngFiles::Kind::Rgb, 37, 5},
        {PngFiles::Kind::Gray, 3, 200},
        {PngFiles::Kind::Rgba16, 64, 48},
    };
    for (const Case& c : cases) {
        // The same path is overwritten for each case. That works because the textures are created
        // directly and not through the cache, which would return the first one again.
        std::string path = dir_ + "p.png";
        ASSERT_TRUE(PngFiles::write(path, c.width, c.height, c.kind));
        RefPtr<Texture2D> texture(Texture2D::create());
        EXPECT_TRUE(texture->initWithFile(path));
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(texture->getContentSize(), engine::Size(float(c.width), float(c.height)));
        EXPECT_TRUE(texture->getPixels().empty()) << "a file texture decodes nothing";
    }
}

TEST_F(Texture2DTest, MissingOrForeignFilesGiveAnEmptyTexture) {
    // At 37 bytes this is longer than the 24 a header needs, so it must be refused for its
    // content; the next file is refused at 4 bytes.
    std::ofstream(dir_ + "text.png") << "not a picture at all, but long enough";
    std::ofstream(dir_ + "short.png") << "\x89PNG";
    // A valid header whose width is zero.
    const uint8_t zeroWide[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0,    0,   0,   0,   0,    0,    0,    9};
    // The length is given explicitly because the header contains zero bytes. The 24 bytes are 8 of
    // signature, 4 of chunk length, 4 of chunk type and 4 each for width and height.
    std::ofstream(dir_ + "zero.png", std::ios::binary).write(reinterpret_cast<const char*>(zeroWide), 24);
    for (const char* name : {"missing.png", "text.png", "short.png", "zero.png"}) {
        RefPtr<Texture2D> texture(Texture2D::create());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture->initWithFile(dir_ + name)) << name;
        // A refusal must also leave a message; capturing anew for each name keeps one file's
        // message from counting for another.
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "logged: " << name;
        EXPECT_FALSE(texture->hasPicture());
        EXPECT_EQ(texture->getContentSize(), engine::Size::ZERO);
    }
}

TEST_F(Texture2DTest, TextureFromAnImageKeepsItsPixels) {
    // All sixteen bytes differ, so a swapped channel, pixel or row would show in the comparison.
    const unsigned char pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8));
    RefPtr<Texture2D> texture(Texture2D::create());
    ASSERT_TRUE(texture->initWithImage(image.get()));
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(pixels, pixels + sizeof(pixels)));

    RefPtr<Texture2D> none(Texture2D::create());
    EXPECT_FALSE(none->initWithImage(nullptr));
    // An image that was never given pixels is refused just like a null one, and neither attempt
    // leaves a picture behind.
    RefPtr<Image> empty(Image::create());
    EXPECT_FALSE(none->initWithImage(empty.get()));
    EXPECT_FALSE(none->hasPicture());
}

TEST_F(Texture2DTest, PixelsAreDecodedOnFirstDrawAndKeptUntilTheCacheEntryGoes) {
    const std::string path = dir_ + "photo.png";
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    ASSERT_TRUE(PngFiles::write(path, 2, 2, PngFiles::Kind::Rgba, red));
    // This draw decodes the file. The sprite is gone when the call returns, but the cache keeps
    // the texture together with its pixels.
    EXPECT_EQ(drawnColour(path), engine::Color4B(255, 0, 0, 255));

    // A new photo under the same name: the cached texture keeps what it decoded ...
    ASSERT_TRUE(PngFiles::write(path, 2, 2, PngFiles::Kind::Rgba, blue));
    EXPECT_EQ(drawnColour(path), engine::Color4B(255, 0, 0, 255));
    // ... until its cache entry is removed; the next load reads the new file.
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(path);
    // With the entry gone the lookup misses, so a new texture is made and the file is read and
    // decoded again.
    EXPECT_EQ(drawnColour(path), engine::Color4B(0, 0, 255, 255));
}

TEST_F(Texture2DTest, APictureThatDoesNotDecodeDrawsNothingAndIsLoggedOnce) {
    // Headers that promise a picture: one cut short after the header, one claiming 100000 x 100000.
    const uint8_t header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    0,   0,   4,   0,    0,    0,    4};
    // Complete as far as the size, 4 x 4, but with no picture data after it: the load succeeds and
    // only the decoding fails.
    std::ofstream(dir_ + "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(header), 24);
    uint8_t huge[24];
    std::copy(header, header + 24, huge);
    // Both sizes are big-endian: 0x000186A0 is 65536 + 34464 = 100000. They go in at offset 16,
    // where the width starts, with the height right behind it.
    const uint8_t size[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    std::copy(size, size + 8, huge + 16);
    std::ofstream(dir_ + "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), 24);
    engine::LogSink::getInstance()->toMemory(64);
    for (const char* name : {"cut.png", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(drawnColour(dir_ + name).a, 0);
        // The second draw must remember the failure; trying to decode again would log a second
        // line and break the count below.
        EXPECT_EQ(drawnColour(dir_ + name).a, 0);
        EXPECT_EQ(linesWith(name), 1u);
    }
    Texture2D* huge2 = engine::Director::getInstance()->getTextureCache()->addImage(dir_ + "huge.png");
    EXPECT_EQ(huge2->getPixelsWide(), 100000) << "the header's claim stands, the pixels never come";
    EXPECT_EQ(huge2->getBitmap(), nullptr);
}

TEST_F(Texture2DTest, HalvedCopiesRoundUpAndAverage) {
    const unsigned char pixels[3 * 1 * 4] = {0, 0, 0, 255, 255, 255, 255, 255, 10, 20, 30, 255};
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof(pixels), 3, 1, 8));
    RefPtr<Texture2D> texture(Texture2D::create());
    ASSERT_TRUE(texture->initWithImage(image.get()));
    // Level 1 halves each side and rounds up: 3 becomes 2, and 1 stays 1.
    const engine::Bitmap* half = texture->getBitmap(1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->height(), 1);
    // The single row is used twice, so black and white are each summed twice: 512 / 4 = 128. The
    // second pixel averages the last column with itself: (4 x 10 + 2) / 4 = 10 in whole numbers.
    EXPECT_EQ(half->data()[0], 128) << "(0 + 255 + 0 + 255 + 2) / 4";
    EXPECT_EQ(half->data()[4], 10) << "an odd last column repeats";
    // The sides shrink from 3 to 2 to 1 and then stay there, so a level far past the last one
    // still gives a 1 x 1 copy.
    const engine::Bitmap* last = texture->getBitmap(30);
    EXPECT_EQ(last->width(), 1);
    EXPECT_EQ(last->height(), 1);
}

}  // namespace
