/*
 * Checks how pictures are found, kept and released by the texture cache, and how a PNG header is
 * read for its size. A name is first resolved to a path, by the file search paths or by a custom
 * resolver, and that path is the key, so different names for one file lead to one texture. A
 * picture that cannot be read gives an empty texture that is not kept, so a later attempt can
 * succeed. The first tests manage with bare headers because loading needs just the size; the later
 * ones write PNG files and follow reference counts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

using sim::PngFiles;

namespace fs = std::filesystem;
using engine::Size;
using engine::Texture2D;

namespace {

// Builds the first 33 bytes of a PNG: signature at 0, chunk length at 8, chunk type at 12, width
// at 16 and height at 20, then filler. That is enough to load a texture and learn its size, but
// there is nothing to decode.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        // Highest byte first, as PNG stores numbers: 2048 is 0x800 and becomes 0, 0, 8, 0.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
    // Bit depth, colour type, compression, filter, interlace and a CRC: not read.
    for (int i = 0; i < 9; ++i) bytes.push_back(0);
    return bytes;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("orrin-textures-" + std::to_string(::getpid()));
        fs::create_directories(root / "ui");
        write("ui/button.png", pngHeader(148, 68));
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream closes when the function returns, so the bytes are on disk before the caller
        // loads the file. Writing an existing name replaces its content.
        std::ofstream out(root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path(const std::string& name) const { return (root / name).string(); }

    fs::path root;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
};

}  // namespace

TEST(Texture2D, ReadsTheSizeFromThePngHeaderOnly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        int width, height;
    };
    std::vector<uint8_t> badSignature = pngHeader(10, 10);
    // The three damaged headers differ from a good one in a single byte, so each can be refused
    // for one reason alone: here the signature, then the chunk type at offset 12, then the chunk
    // length at offset 11.
    badSignature[1] = 'X';
    std::vector<uint8_t> notIhdr = pngHeader(10, 10);
    notIhdr[12] = 'i';
    std::vector<uint8_t> wrongLength = pngHeader(10, 10);
    wrongLength[11] = 12;
    std::vector<uint8_t> truncated = pngHeader(10, 10);
    // One byte short of the 24 that hold the size.
    truncated.resize(23);
    // The limits are tried from both sides: 0x7FFFFFFF still fits a signed 32-bit int, while
    // 0x80000000 does not and must be refused, not turned negative. The empty vector may hand over
    // a null pointer, so the length has to be looked at before the bytes.
    const Case cases[] = {
        {"valid", pngHeader(2048, 1536), true, 2048, 1536},
        {"largest allowed", pngHeader(0x7FFFFFFF, 1), true, 0x7FFFFFFF, 1},
        {"zero width", pngHeader(0, 10), false, 0, 0},
        {"oversized height", pngHeader(10, 0x80000000u), false, 0, 0},
        {"bad signature", badSignature, false, 0, 0},
        {"first chunk not IHDR", notIhdr, false, 0, 0},
        {"IHDR of the wrong length", wrongLength, false, 0, 0},
        {"truncated", truncated, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        EXPECT_EQ(Texture2D::readPngSize(c.bytes.data(), c.bytes.size(), w, h), c.ok);
        // The sizes are compared only on success; nothing is promised about them after a refusal.
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST_F(TextureCacheTest, CachesByResolvedPathAndNeverCachesAMissingPicture) {
    Texture2D* texture = cache->addImage(path("ui/button.png"));
    EXPECT_EQ(texture->getContentSize(), Size(148, 68));
    EXPECT_EQ(cache->addImage(path("ui/button.png")), texture);

    // A missing file still gives an object, with no picture and size zero, so callers can use the
    // result without a null check.
    Texture2D* missing = cache->addImage(path("ui/later.png"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasPicture());
    EXPECT_EQ(missing->getContentSize(), Size());
    // Had the empty texture been kept under this path, the next call would return it and the new
    // file would never be seen.
    write("ui/later.png", pngHeader(4, 5));
    EXPECT_EQ(cache->addImage(path("ui/later.png"))->getContentSize(), Size(4, 5));

    write("ui/broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    EXPECT_FALSE(cache->addImage(path("ui/broken.png"))->hasPicture());

    // Relative names go through the resolver, and the resolved path is the key.
    std::string rootDir = root.string();
    // The folder is captured by value because the cache belongs to the director and can outlive
    // this fixture.
    cache->setPathResolver([rootDir](const std::string& name) { return rootDir + "/" + name; });
    // The resolver turns the name into the same full path that was loaded at the start, so the
    // existing texture is found.
    EXPECT_EQ(cache->addImage("ui/button.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("ui/button.png"), texture);
    // Removal resolves its name as well; without that the short name would match no key.
    cache->removeTextureForKey("ui/button.png");
    EXPECT_EQ(cache->getTextureForKey("ui/button.png"), nullptr);
}

TEST_F(TextureCacheTest, SpritesTakeTheSizeOfWhatTheyShow) {
    engine::Sprite* sprite = engine::Sprite::create(path("ui/button.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(148, 68));
    EXPECT_EQ(sprite->getResourceName(), path("ui/button.png"));

    // Half of the picture's 148 x 68 on each side, so a sprite that kept the full texture's size
    // would be caught.
    auto* frame = engine::SpriteFrame::create(path("ui/button.png"), engine::Rect(0, 0, 74, 34));
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(74, 34));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    engine::Sprite* fromFrame = engine::Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(fromFrame->getContentSize(), Size(74, 34));
    // A null frame gives no sprite at all, whereas a missing file, below, gives a usable sprite of
    // size zero.
    EXPECT_EQ(engine::Sprite::createWithSpriteFrame(nullptr), nullptr);

    engine::Sprite* missing = engine::Sprite::create(path("ui/none.png"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    missing->setFlippedX(true);
    EXPECT_TRUE(missing->isFlippedX());
}

// Keys, images under keys and removal with reference counts.
using engine::Director;
using engine::FileUtils;
using engine::Image;
using engine::RefPtr;
using engine::TextureCache;

namespace {

class TextureCacheKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::TempFolder::make("orrin-texcache");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ + "res/ui");
        ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/a.png", 20, 10));
        ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/b.png", 7, 9));
        // The file helper is shared, so paths left by earlier tests are cleared before this folder
        // becomes the root. The search path "res" is relative to that root: ui/a.png then resolves
        // to res/ui/a.png inside dir_.
        files_->reset();
        files_->setResourceRoot(dir_);
        files_->addSearchPath("res");
    }
    void TearDown() override {
        // Textures and search paths are shared with the next test; both are dropped so that none
        // of them refers to the folder deleted here.
        Director::getInstance()->reset();
        files_->reset();
        fs::remove_all(dir_);
    }

    static RefPtr<Image> image(int w, int h) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0x80);
        RefPtr<Image> img(Image::create());
        EXPECT_TRUE(img->initWithRawData(pixels.data(), pixels.size(), w, h, 8));
        return img;
    }

    FileUtils* files_ = FileUtils::getInstance();
    TextureCache* cache_ = Director::getInstance()->getTextureCache();
    std::string dir_;
};

TEST_F(TextureCacheKeysTest, PicturesAreKeptUnderTheirResolvedPathOnce) {
    Texture2D* a = cache_->addImage("ui/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), engine::Size(20, 10));
    EXPECT_EQ(a->getPath(), dir_ + "res/ui/a.png");
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the cache holds exactly one reference";
    // The short name, the resource-root name and the full path all find the same texture.
    EXPECT_EQ(cache_->addImage("res/ui/a.png"), a);
    EXPECT_EQ(cache_->getTextureForKey("ui/a.png"), a);
    EXPECT_EQ(cache_->getTextureForKey(dir_ + "res/ui/a.png"), a);
    EXPECT_EQ(cache_->getKeyForTexture(a), dir_ + "res/ui/a.png");
    EXPECT_EQ(cache_->count(), 1u);
    // The four lookups since the first load took no reference of their own.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(TextureCacheKeysTest, MissingPictureIsLoggedAndNotCached) {
    testing::internal::CaptureStderr();
    Texture2D* missing = cache_->addImage("ui/none.png");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasPicture());
    EXPECT_EQ(cache_->count(), 0u);
    EXPECT_EQ(cache_->getTextureForKey("ui/none.png"), nullptr);

    // Once the file exists it is read.
    ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/none.png", 3, 4));
    // The file helper remembers what it looked up, the failure included. Without this purge the
    // name could still count as missing although the file now exists.
    files_->purgeCachedEntries();
    Texture2D* found = cache_->addImage("ui/none.png");
    EXPECT_EQ(found->getContentSize(), engine::Size(3, 4));
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheKeysTest, ImagesAreKeptUnderTheKeyGiven) {
    RefPtr<Image> img = image(5, 6);
    // No such file exists: for an image the key is only a label and nothing is read from disk.
    const std::string key = dir_ + "res/anim.gif_0";
    Texture2D* texture = cache_->addImage(img.get(), key);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(5, 6));
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(cache_->getTextureForKey(key), texture);
    // A second image under a taken key gets the texture already there.
    RefPtr<Image> other = image(1, 1);
    // The 1 x 1 image is ignored, not swapped in, so holders of the first texture keep seeing the
    // 5 x 6 picture.
    EXPECT_EQ(cache_->addImage(other.get(), key), texture);
    EXPECT_EQ(cache_->count(), 1u);

    // A null image, an empty key and an image without pixels are each refused with null, and the
    // count below shows that none of them left an entry.
    EXPECT_EQ(cache_->addImage(nullptr, "k"), nullptr);
    EXPECT_EQ(cache_->addImage(img.get(), ""), nullptr);
    RefPtr<Image> empty(Image::create());
    EXPECT_EQ(cache_->addImage(empty.get(), "k"), nullptr);
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheKeysTest, RemovalReleasesTheCachesReferenceOnly) {
    Texture2D* a = cache_->addImage("ui/a.png");
    Texture2D* b = cache_->addImage("ui/b.png");
    RefPtr<Image> img = image(2, 2);
    Texture2D* c = cache_->addImage(img.get(), "pixels");
    // Raises the count to 2 and keeps the texture alive after the cache drops it.
    RefPtr<Texture2D> heldA(a);
    ASSERT_EQ(a->getReferenceCount(), 2u);

    cache_->removeTextureForKey("ui/a.png");  // by the short name
    EXPECT_EQ(a->getReferenceCount(), 1u) << "still held here";
    EXPECT_EQ(cache_->getTextureForKey("ui/a.png"), nullptr);
    // Loading again makes a new texture rather than finding the removed one.
    Texture2D* again = cache_->addImage("ui/a.png");
    // The comparison is sound because heldA still occupies the old address; a freed texture's
    // address could have been reused for the new one.
    EXPECT_NE(again, a);

    RefPtr<Texture2D> heldC(c);
    cache_->removeTexture(c);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("pixels"), nullptr);
    // Removing something that is not there must leave the count at 1; a second release would free
    // a texture that heldC still points to.
    cache_->removeTexture(c);  // not cached any more: nothing happens
    cache_->removeTexture(nullptr);
    cache_->removeTextureForKey("never added");

    RefPtr<Texture2D> heldB(b);
    // The cache holds two entries here. b has a second reference through heldB and stays; the
    // reloaded a.png has none besides the cache's and goes.
    cache_->removeUnusedTextures();  // drops the second a.png only
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("ui/b.png"), b);
    // Drops entries even when they are held elsewhere, but gives back only the cache's own
    // reference, so b lives on with 1.
    cache_->removeAllTextures();
    EXPECT_EQ(cache_->count(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

TEST_F(TextureCacheKeysTest, ANameFollowsItsResolutionAndTheTexturesKept) {
    Texture2D* a = cache_->addImage("ui/a.png");
    // Asking twice lets the cache remember what the name stands for, which the added folder below
    // must then overrule.
    EXPECT_EQ(cache_->addImage("ui/a.png"), a);

    // A folder put in front holds its own ui/a.png: the name now means that one.
    fs::create_directories(dir_ + "course/ui");
    ASSERT_TRUE(PngFiles::write(dir_ + "course/ui/a.png", 3, 3));
    // The flag puts the folder ahead of "res", so both hold a ui/a.png and this one wins.
    files_->addSearchPath(dir_ + "course", true);
    Texture2D* course = cache_->addImage("ui/a.png");
    // The first texture is still cached under its own path, so the two exist side by side and
    // their addresses must differ.
    EXPECT_NE(course, a);
    EXPECT_EQ(course->getContentSize(), engine::Size(3, 3));

    // A texture that left the cache is never handed out again under its name.
    cache_->removeUnusedTextures();
    // Nothing outside the cache holds either texture, so the clean-up dropped both. Size and count
    // are checked rather than the pointer, since a new texture may land at an old address.
    Texture2D* again = cache_->addImage("ui/a.png");
    EXPECT_EQ(again->getContentSize(), engine::Size(3, 3));
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheKeysTest, ACustomResolverReplacesTheSearchPaths) {
    // A separate cache, so the director's one keeps its usual lookup. It is gone by the end of the
    // test, which makes it fine for the resolver to capture this.
    TextureCache cache;
    cache.setPathResolver([this](const std::string& name) { return dir_ + "res/ui/" + name; });
    Texture2D* b = cache.addImage("b.png");
    EXPECT_EQ(b->getContentSize(), engine::Size(7, 9));
    // A null resolver brings the search paths back. They lead ui/b.png to the same full path the
    // custom resolver built from b.png, so the entry is found under the other name.
    cache.setPathResolver(nullptr);
    EXPECT_EQ(cache.getTextureForKey("ui/b.png"), b);
}

}  // namespace
