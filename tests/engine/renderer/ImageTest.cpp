/*
 * Checks that an image takes in raw pixels and PNG bytes, hands them back by pixel and writes them
 * to disk as PNG. Raw data is read back directly or through a saved file that the separate
 * PngFiles reader opens; files written by PngFiles go the opposite way. Raw or encoded data that
 * cannot be used must give false and leave the image empty. The fixture points the shared
 * FileUtils singleton at a fresh temporary folder, so relative names resolve inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/crypto/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

using sim::PngFiles;

namespace fs = std::filesystem;
using engine::Color4B;
using engine::FileUtils;
using engine::Image;
using engine::RefPtr;

namespace {

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-image");
        ASSERT_FALSE(dir_.empty());
        // The singleton outlives a single test, so whatever an earlier test set is reset first and
        // the new root is set last.
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(dir_);
    }
    void TearDown() override {
        FileUtils::getInstance()->reset();
        engine::Director::getInstance()->reset();
        fs::remove_all(dir_);
    }

    // A 3 x 2 picture with a different colour in every pixel, half of them see-through.
    static std::vector<uint8_t> pattern() {
        std::vector<uint8_t> p;
        for (int i = 0; i < 6; ++i) {
            // Pixel i is (40i, 255 - 40i, 7i), with alpha 128 for even i and 255 for odd i. The
            // last, i = 5, gives (200, 55, 35, 255), so the values stay inside a byte.
            p.push_back(uint8_t(40 * i));
            p.push_back(uint8_t(255 - 40 * i));
            p.push_back(uint8_t(7 * i));
            p.push_back(i % 2 ? 255 : 128);
        }
        return p;
    }

    std::string dir_;
};

TEST_F(ImageTest, RawDataIsCopiedAndReadByPixel) {
    std::vector<uint8_t> p = pattern();
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(p.data(), p.size(), 3, 2, 8, false));
    p[0] = 99;  // the image has its own copy
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getDataLen(), 24u);
    EXPECT_FALSE(image->isPremultipliedAlpha());
    EXPECT_EQ(image->getFileType(), Image::Format::RAW_DATA);
    EXPECT_EQ(image->getPixel(0, 0), Color4B(0, 255, 0, 128));
    // Rows follow one another, 3 pixels each, so (2, 1) is pixel 1 * 3 + 2 = 5 of the pattern.
    EXPECT_EQ(image->getPixel(2, 1), Color4B(200, 55, 35, 255));
    EXPECT_EQ(image->getPixel(3, 0), Color4B()) << "outside reads transparent";
}

TEST_F(ImageTest, RawDataThatDoesNotFitIsRefused) {
    std::vector<uint8_t> p = pattern();
    struct Case {
        const unsigned char* data;
        size_t len;
        int width, height, bits;
    } cases[] = {
        {nullptr, 24, 3, 2, 8},
        {p.data(), 23, 3, 2, 8},       // one byte short
        {p.data(), 24, 0, 2, 8},
        {p.data(), 24, 3, -2, 8},
        {p.data(), 24, 3, 2, 16},      // only 8 bits per component
        {p.data(), 24, 100000, 1, 8},  // far too wide
    };
    for (const Case& c : cases) {
        RefPtr<Image> image(Image::create());
        EXPECT_FALSE(image->initWithRawData(c.data, c.len, c.width, c.height, c.bits)) << c.len << " " << c.width;
        // A refused call must not leave a size or buffer behind, so emptiness is checked as well
        // as the return value.
        EXPECT_TRUE(image->isEmpty());
    }
}

TEST_F(ImageTest, SavedPngReadsBackWithOrWithoutAlpha) {
    std::vector<uint8_t> p = pattern();
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(p.data(), p.size(), 3, 2, 8));

    // Passing false keeps the alpha channel; the second save below relies on the default, which
    // drops it.
    ASSERT_TRUE(image->saveToFile(dir_ + "alpha.png", false));
    PngFiles::Picture back;
    ASSERT_TRUE(PngFiles::read(dir_ + "alpha.png", back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_TRUE(back.hasAlpha);
    // Equal bytes show that colours are stored as given: multiplied by its alpha, the first
    // pixel's green would be 128 instead of 255.
    EXPECT_EQ(back.rgba, p);

    // The upper-case extension must be accepted too, and kept as written in the file name.
    ASSERT_TRUE(image->saveToFile(dir_ + "opaque.PNG"));
    ASSERT_TRUE(PngFiles::read(dir_ + "opaque.PNG", back));
    EXPECT_FALSE(back.hasAlpha);
    EXPECT_EQ(back.rgba[0 * 4 + 1], 255);
    EXPECT_EQ(back.rgba[0 * 4 + 3], 255) << "alpha dropped";

    // Only the finished files are left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.png", "opaque.PNG"}));
}

TEST_F(ImageTest, SaveRefusesOtherFormatsEmptyImagesAndMissingFolders) {
    std::vector<uint8_t> p = pattern();
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(p.data(), p.size(), 3, 2, 8));
    EXPECT_FALSE(image->saveToFile(dir_ + "photo.jpg"));
    // A name that merely is "png", with no dot before it, does not count as having the extension.
    EXPECT_FALSE(image->saveToFile(dir_ + "png"));
    EXPECT_FALSE(image->saveToFile(dir_ + "no/such/folder/x.png"));
    RefPtr<Image> empty(Image::create());
    EXPECT_FALSE(empty->saveToFile(dir_ + "empty.png"));
    EXPECT_FALSE(fs::exists(dir_ + "photo.jpg"));
    EXPECT_FALSE(fs::exists(dir_ + "empty.png"));
}

TEST_F(ImageTest, PngFileIsDecodedThroughTheSearchPaths) {
    const uint8_t colour[4] = {200, 100, 50, 255};
    fs::create_directories(dir_ + "res/ui");
    ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/dot.png", 4, 3, PngFiles::Kind::Rgb, colour));
    FileUtils::getInstance()->addSearchPath("res");
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageFile("ui/dot.png"));
    EXPECT_EQ(image->getFileType(), Image::Format::PNG);
    EXPECT_EQ(image->getFilePath(), dir_ + "res/ui/dot.png");
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(image->getPixel(3, 2), Color4B(200, 100, 50, 255));
}

TEST_F(ImageTest, BrokenPngDataIsRefused) {
    ASSERT_TRUE(PngFiles::write(dir_ + "good.png", 16, 16));
    std::vector<uint8_t> bytes = PngFiles::bytesOf(dir_ + "good.png");
    // Keeps the corrupting loop below meaningful: with more than 60 bytes its end, size - 12, lies
    // past its start at 40 and cannot wrap below zero.
    ASSERT_GT(bytes.size(), 60u);
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    std::vector<uint8_t> corrupt = bytes;
    // The signature and IHDR fill the first 33 bytes and the IEND chunk the last 12, so both ends
    // stay intact and the damage falls in between.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
    // A header that claims a picture far larger than the data.
    std::vector<uint8_t> huge = bytes;
    // IHDR stores width at byte 16 and height at byte 20, high byte first, so a width of 16
    // becomes 0x7F000010, over two billion.
    huge[16] = 0x7F;
    huge[20] = 0x7F;
    // An ancillary chunk ahead of IHDR: libpng decodes it, but the format (and the size reader) say no.
    std::string text;
    ASSERT_TRUE(engine::Base64::decode("iVBORw0KGgoAAAANbVJESYlQTkcNCgAaColQTkcNChoKAAAADUlIRFIAAAAEAAAAAggAAAAAWsMi"
                                       "vwAAAA9JREFUeJxjYHBo+M8AIgAOQwN/Ii5GLw==",
                                       text));
    std::vector<uint8_t> chunkBeforeHeader(text.begin(), text.end());
    for (const auto* data : {&truncated, &corrupt, &huge, &chunkBeforeHeader}) {
        RefPtr<Image> image(Image::create());
        EXPECT_FALSE(image->initWithImageData(data->data(), data->size()));
        EXPECT_TRUE(image->isEmpty());
    }
    RefPtr<Image> image(Image::create());
    EXPECT_FALSE(image->initWithImageFile("absent.png"));
}

}  // namespace
