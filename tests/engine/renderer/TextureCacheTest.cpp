#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/PngFiles.h"

namespace fs = std::filesystem;
using engine::Director;
using engine::FileUtils;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orrin-texcache-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
        fs::create_directories(dir_ + "res/ui");
        ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/a.png", 20, 10));
        ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/b.png", 7, 9));
        files_->reset();
        files_->setResourceRoot(dir_);
        files_->addSearchPath("res");
    }
    void TearDown() override {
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

TEST_F(TextureCacheTest, PicturesAreKeptUnderTheirResolvedPathOnce) {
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
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, MissingPictureIsLoggedAndNotCached) {
    testing::internal::CaptureStderr();
    Texture2D* missing = cache_->addImage("ui/none.png");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasPicture());
    EXPECT_EQ(cache_->count(), 0u);
    EXPECT_EQ(cache_->getTextureForKey("ui/none.png"), nullptr);

    // Once the file exists it is read.
    ASSERT_TRUE(PngFiles::write(dir_ + "res/ui/none.png", 3, 4));
    files_->purgeCachedEntries();
    Texture2D* found = cache_->addImage("ui/none.png");
    EXPECT_EQ(found->getContentSize(), engine::Size(3, 4));
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheTest, ImagesAreKeptUnderTheKeyGiven) {
    RefPtr<Image> img = image(5, 6);
    const std::string key = dir_ + "res/anim.gif_0";
    Texture2D* texture = cache_->addImage(img.get(), key);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(5, 6));
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(cache_->getTextureForKey(key), texture);
    // A second image under a taken key gets the texture already there.
    RefPtr<Image> other = image(1, 1);
    EXPECT_EQ(cache_->addImage(other.get(), key), texture);
    EXPECT_EQ(cache_->count(), 1u);

    EXPECT_EQ(cache_->addImage(nullptr, "k"), nullptr);
    EXPECT_EQ(cache_->addImage(img.get(), ""), nullptr);
    RefPtr<Image> empty(Image::create());
    EXPECT_EQ(cache_->addImage(empty.get(), "k"), nullptr);
    EXPECT_EQ(cache_->count(), 1u);
}

TEST_F(TextureCacheTest, RemovalReleasesTheCachesReferenceOnly) {
    Texture2D* a = cache_->addImage("ui/a.png");
    Texture2D* b = cache_->addImage("ui/b.png");
    RefPtr<Image> img = image(2, 2);
    Texture2D* c = cache_->addImage(img.get(), "pixels");
    RefPtr<Texture2D> heldA(a);
    ASSERT_EQ(a->getReferenceCount(), 2u);

    cache_->removeTextureForKey("ui/a.png");  // by the short name
    EXPECT_EQ(a->getReferenceCount(), 1u) << "still held here";
    EXPECT_EQ(cache_->getTextureForKey("ui/a.png"), nullptr);
    // Loading again makes a new texture rather than finding the removed one.
    Texture2D* again = cache_->addImage("ui/a.png");
    EXPECT_NE(again, a);

    RefPtr<Texture2D> heldC(c);
    cache_->removeTexture(c);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("pixels"), nullptr);
    cache_->removeTexture(c);  // not cached any more: nothing happens
    cache_->removeTexture(nullptr);
    cache_->removeTextureForKey("never added");

    RefPtr<Texture2D> heldB(b);
    cache_->removeUnusedTextures();  // drops the second a.png only
    EXPECT_EQ(cache_->count(), 1u);
    EXPECT_EQ(cache_->getTextureForKey("ui/b.png"), b);
    cache_->removeAllTextures();
    EXPECT_EQ(cache_->count(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, ACustomResolverReplacesTheSearchPaths) {
    TextureCache cache;
    cache.setPathResolver([this](const std::string& name) { return dir_ + "res/ui/" + name; });
    Texture2D* b = cache.addImage("b.png");
    EXPECT_EQ(b->getContentSize(), engine::Size(7, 9));
    cache.setPathResolver(nullptr);
    EXPECT_EQ(cache.getTextureForKey("ui/b.png"), b);
}

}  // namespace
