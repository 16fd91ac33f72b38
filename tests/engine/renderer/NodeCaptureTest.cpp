/*
 * Checks how a node or a whole scene is turned into an image. A node's picture takes its size from
 * the content size times the scale, starts transparent and leaves out the node's own transform,
 * while a scene is drawn at the size of the visible area over opaque black. Captures are read by
 * pixel, or saved and opened again with PngFiles. Requests that cannot give a picture must return
 * null and write something to stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"

using sim::PngFiles;

namespace fs = std::filesystem;
using engine::Image;
using engine::Node;
using engine::RefPtr;

namespace {

class NodeCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        writable_ = testing_support::TempFolder::make("orrin-capture");
        ASSERT_FALSE(writable_.empty());
        engine::FileUtils::getInstance()->setWritablePath(writable_);
    }
    void TearDown() override {
        // The singletons are reset before the folder goes, so the writable path does not outlast
        // the directory it names.
        engine::FileUtils::getInstance()->reset();
        engine::Director::getInstance()->reset();
        fs::remove_all(writable_);
    }
    std::string writable_;
};

// The share card: capture "all" at scale 1 and save it with alpha as "1.png" in the writable folder.
TEST_F(NodeCaptureTest, CaptureSavesARealPngOfTheNodesSize) {
    RefPtr<Node> card(Node::create());
    RefPtr<Node> all(Node::create());
    card->addChild(all.get());
    all->setName("all");
    all->setContentSize(engine::Size(1365, 1024));
    all->setScale(0.5f);  // the node's own transform does not change the picture
    all->setRotation(30);
    all->setPosition(700, -40);
    all->addChild(engine::LayerColor::create(engine::Color4B(250, 240, 230, 200), 1365, 1024));

    Image* image = engine::utils::captureNode(all.get(), 1.0f);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 1365);
    EXPECT_EQ(image->getHeight(), 1024);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "1.png";
    ASSERT_TRUE(image->saveToFile(path, false));

    PngFiles::Picture back;
    ASSERT_TRUE(PngFiles::read(path, back)) << "libpng opens the saved file";
    EXPECT_EQ(back.width, 1365);
    EXPECT_EQ(back.height, 1024);
    EXPECT_TRUE(back.hasAlpha);
    // These are the offsets of the first and last pixels: 1365 * 1024 * 4 = 5591040 bytes, so the
    // last one starts at 5591036. Red must read 250; multiplied by the alpha of 200 it would be
    // about 196.
    for (size_t corner : {size_t(0), back.rgba.size() - 4}) {
        EXPECT_EQ(back.rgba[corner], 250);
        EXPECT_EQ(back.rgba[corner + 2], 230);
        EXPECT_EQ(back.rgba[corner + 3], 200);
    }
}

TEST_F(NodeCaptureTest, ScaleAndVisibilityShapeThePicture) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(engine::Size(101, 40));
    engine::LayerColor* corner = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 2, 2);
    corner->setPosition(99, 38);  // the top-right corner
    node->addChild(corner);
    Image* half = engine::utils::captureNode(node.get(), 0.5f);
    ASSERT_NE(half, nullptr);
    // 101 * 0.5 = 50.5 rounds up to 51, while the height, 40 * 0.5 = 20, is exact.
    EXPECT_EQ(half->getWidth(), 51) << "rounded to whole pixels";
    EXPECT_EQ(half->getHeight(), 20);
    // The layer's y range 38..40 becomes 19..20, which is row 0 because image rows count from the
    // top. Pixel 49 is covered for only half its width yet reads fully opaque, so edges are not
    // blended by coverage.
    EXPECT_EQ(half->getPixel(49, 0), engine::Color4B(255, 0, 0, 255)) << "x 49.5..50.5 at half scale";
    EXPECT_EQ(half->getPixel(48, 0).a, 0);
    EXPECT_EQ(half->getPixel(49, 1).a, 0);

    node->setVisible(false);
    // A hidden node still gives a picture, just a transparent one; null is kept for requests that
    // cannot be drawn.
    Image* hidden = engine::utils::captureNode(node.get(), 0.5f);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->getPixel(49, 0), engine::Color4B(0, 0, 0, 0));
}

TEST_F(NodeCaptureTest, TheSceneShowsTheVisibleAreaOverBlack) {
    engine::Scene* scene = engine::Scene::create();
    // The layer fills columns 0..3 of the bottom rows 1533..1535, so the black pixels checked
    // below, at column 4 and row 1532, lie just outside it.
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 128), 4, 3));
    Image* screen = engine::utils::captureScene(scene);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getWidth(), 2048);
    EXPECT_EQ(screen->getHeight(), 1536);
    EXPECT_EQ(screen->getPixel(0, 1535), engine::Color4B(0, 128, 0, 255)) << "half green over black, bottom left";
    EXPECT_EQ(screen->getPixel(4, 1535), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(screen->getPixel(0, 1532), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(engine::utils::captureScene(nullptr), nullptr);
}

TEST_F(NodeCaptureTest, NothingToCaptureGivesNull) {
    RefPtr<Node> empty(Node::create());
    RefPtr<Node> huge(Node::create());
    huge->setContentSize(engine::Size(1.0e6f, 10));
    // Holds back the messages the failing calls print; the matching GetCapturedStderr ends the
    // capture and shows that something was reported.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::utils::captureNode(nullptr), nullptr);
    EXPECT_EQ(engine::utils::captureNode(empty.get()), nullptr);
    EXPECT_EQ(engine::utils::captureNode(huge.get()), nullptr);
    huge->setContentSize(engine::Size(10, 10));
    // 10 * 0.01 = 0.1 rounds to zero pixels, so a valid size can still fail through its scale.
    EXPECT_EQ(engine::utils::captureNode(huge.get(), 0.01f), nullptr);
    EXPECT_EQ(engine::utils::captureNode(huge.get(), std::nanf("")), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
