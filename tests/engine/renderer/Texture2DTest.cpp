#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "support/PngFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;

namespace {

class Texture2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-texture");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        fs::remove_all(dir_);
    }

    std::string dir_;
};

TEST_F(Texture2DTest, SizeComesFromTheHeaderOfEveryKindOfPng) {
    struct Case {
        PngFiles::Kind kind;
        int width;
        int height;
    };
    const Case cases[] = {
        {PngFiles::Kind::Rgba, 1, 1},
        {PngFiles::Kind::Rgb, 37, 5},
        {PngFiles::Kind::Gray, 3, 200},
        {PngFiles::Kind::Rgba16, 64, 48},
    };
    for (const Case& c : cases) {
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
    std::ofstream(dir_ + "text.png") << "not a picture at all, but long enough";
    std::ofstream(dir_ + "short.png") << "\x89PNG";
    // A valid header whose width is zero.
    const uint8_t zeroWide[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0,    0,   0,   0,   0,    0,    0,    9};
    std::ofstream(dir_ + "zero.png", std::ios::binary).write(reinterpret_cast<const char*>(zeroWide), 24);
    for (const char* name : {"missing.png", "text.png", "short.png", "zero.png"}) {
        RefPtr<Texture2D> texture(Texture2D::create());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture->initWithFile(dir_ + name)) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "logged: " << name;
        EXPECT_FALSE(texture->hasPicture());
        EXPECT_EQ(texture->getContentSize(), engine::Size::ZERO);
    }
}

TEST_F(Texture2DTest, TextureFromAnImageKeepsItsPixels) {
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
    RefPtr<Image> empty(Image::create());
    EXPECT_FALSE(none->initWithImage(empty.get()));
    EXPECT_FALSE(none->hasPicture());
}

}  // namespace
