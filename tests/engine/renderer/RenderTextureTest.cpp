/*
 * Checks an off-screen texture that nodes are drawn into between begin and end, and that can be
 * shown in a tree, copied to an image or saved as PNG. Drawing uses a node's place in the world,
 * and begin keeps the existing pixels while beginWithClear replaces them. Saving returns its
 * result at once, but the callback waits for a later turn of the Director's main loop. Because
 * that loop also empties the pool, a texture needed afterwards has to be held.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

using sim::PngFiles;

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::RenderTexture;

namespace {

// A power of two, so the step is exact as a float.
constexpr float kDt = 1.0f / 64;

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        writable_ = testing_support::TempFolder::make("orrin-rendertex");
        ASSERT_FALSE(writable_.empty());
        engine::FileUtils::getInstance()->setWritablePath(writable_);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        Director::getInstance()->reset();
        fs::remove_all(writable_);
    }
    std::string writable_;
};

TEST_F(RenderTextureTest, DrawnNodesPaintTheirWorldBox) {
    RenderTexture* target = RenderTexture::create(8, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getContentSize(), engine::Size(8, 4));
    EXPECT_EQ(target->getPixel(0, 0), Color4B()) << "starts transparent";

    RefPtr<Node> parent(Node::create());
    parent->setPosition(2, 0);
    // World x 2..5, y 0..2: the lower half, columns 2-4.
    RefPtr<engine::LayerColor> box(engine::LayerColor::create(Color4B(255, 0, 0, 255), 3, 2));
    parent->addChild(box.get());

    // Clearing to opaque blue marks the pixels that the node does not touch, which the two blue
    // checks below rely on.
    target->beginWithClear(0, 0, 1, 1);
    // The parent is not drawn, yet its offset of 2 counts: the box lands at columns 2..4, and y
    // 0..2 becomes rows 2 and 3 of the 4 counted from the top.
    target->drawNode(box.get());
    target->end();
    EXPECT_EQ(target->getPixel(2, 3), Color4B(255, 0, 0, 255)) << "bottom row, y up";
    EXPECT_EQ(target->getPixel(4, 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(target->getPixel(5, 3), Color4B(0, 0, 255, 255));
    EXPECT_EQ(target->getPixel(2, 1), Color4B(0, 0, 255, 255));

    // Half-transparent over opaque blends; outside begin/end nothing happens.
    box->setColor(engine::Color3B(0, 255, 0));
    box->setOpacity(128);
    target->drawNode(box.get());
    EXPECT_EQ(target->getPixel(2, 3), Color4B(255, 0, 0, 255));
    // The red from the first pass must survive this call: green at alpha 128 over it gives 255 *
    // 127 / 255 = 127 red and 128 green.
    target->begin();
    target->drawNode(box.get());
    target->end();
    EXPECT_EQ(target->getPixel(2, 3), Color4B(127, 128, 0, 255));

    // The subtree is drawn too; on a scene graph the texture shows its pixels.
    box->setColor(engine::Color3B(255, 0, 0));
    box->setOpacity(255);
    box->addChild(engine::LayerColor::create(Color4B(255, 255, 255, 255), 1, 1));
    target->begin();
    target->drawNode(box.get());
    target->end();
    EXPECT_EQ(target->getPixel(2, 3), Color4B(255, 255, 255, 255));
    RefPtr<Node> holder(Node::create());
    holder->setContentSize(engine::Size(8, 4));
    // Puts the texture's bottom left corner on the holder's origin, so that pixels in the capture
    // line up one to one with those in the texture.
    target->setAnchorPoint(engine::Vec2(0, 0));
    holder->addChild(target);
    engine::Image* shown = engine::utils::captureNode(holder.get());
    EXPECT_EQ(shown->getPixel(2, 3), Color4B(255, 255, 255, 255));
    EXPECT_EQ(shown->getPixel(4, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(shown->getPixel(0, 0), Color4B(0, 0, 255, 255));
    // Drawn into itself, it skips itself.
    target->begin();
    target->drawNode(holder.get());
    target->end();
    EXPECT_EQ(target->getPixel(4, 3), Color4B(255, 0, 0, 255));
}

TEST_F(RenderTextureTest, SavedFileIsAPngAndTheCallbackComesOnALaterFrame) {
    RenderTexture* target = RenderTexture::create(30, 20);
    target->beginWithClear(1, 1, 1, 0.5f);
    target->end();
    int calls = 0;
    std::string reported;
    RenderTexture* seen = nullptr;
    ASSERT_TRUE(target->saveToFile("course_share_7.png", true, [&](RenderTexture* rt, const std::string& path) {
        ++calls;
        seen = rt;
        reported = path;
    }));
    EXPECT_EQ(calls, 0) << "never inside the call";
    Director::getInstance()->mainLoop(kDt);  // the pool would free the texture here, but the save holds it
    EXPECT_EQ(calls, 1);
    // The texture may already be gone after the frame, so only its address is compared.
    EXPECT_EQ(seen, target);
    EXPECT_EQ(reported, writable_ + "course_share_7.png");
    // A second frame shows that the callback is not repeated.
    Director::getInstance()->mainLoop(kDt);
    EXPECT_EQ(calls, 1);

    PngFiles::Picture back;
    ASSERT_TRUE(PngFiles::read(reported, back));
    EXPECT_EQ(back.width, 30);
    EXPECT_EQ(back.height, 20);
    EXPECT_TRUE(back.hasAlpha);
    // 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(back.rgba[3], 128);
    for (const auto& entry : fs::directory_iterator(writable_)) {
        EXPECT_EQ(entry.path().filename(), "course_share_7.png") << "no temporary file left";
    }
}

TEST_F(RenderTextureTest, FailedSaveReportsFalseAndNoCallback) {
    // Held by a RefPtr because it is saved again after the main loop has run and emptied the pool.
    RefPtr<RenderTexture> target(RenderTexture::create(2, 2));
    int calls = 0;
    auto count = [&](RenderTexture*, const std::string&) { ++calls; };
    EXPECT_FALSE(target->saveToFile("missing/folder/x.png", true, count));
    EXPECT_FALSE(target->saveToFile("picture.bmp", true, count));
    Director::getInstance()->mainLoop(kDt);
    EXPECT_EQ(calls, 0);

    // Opaque saving drops the alpha channel.
    ASSERT_TRUE(target->saveToFile(writable_ + "opaque.png", false));
    PngFiles::Picture back;
    ASSERT_TRUE(PngFiles::read(writable_ + "opaque.png", back));
    EXPECT_FALSE(back.hasAlpha);
}

TEST_F(RenderTextureTest, SizesOutOfRangeAreRefused) {
    for (auto size : {std::pair<int, int>{0, 5}, {5, -1}, {100000, 2}}) {
        EXPECT_EQ(RenderTexture::create(size.first, size.second), nullptr);
    }
    RenderTexture* target = RenderTexture::create(3, 3);
    engine::Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3);
    // A count of 1 with no pool involved means the caller owns the image, hence the release below.
    EXPECT_EQ(image->getReferenceCount(), 1u);
    image->release();
}

}  // namespace
