#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/scene/Node.h"
#include "support/PngFiles.h"
#include "support/TempFolder.h"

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
    all->setColor(engine::Color3B(250, 240, 230));
    all->setOpacity(200);
    all->setScale(0.5f);  // the node's own scale does not change the picture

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
    const uint8_t* corner = &back.rgba[back.rgba.size() - 4];
    EXPECT_EQ(corner[0], 250);
    EXPECT_EQ(corner[3], 200);
}

TEST_F(NodeCaptureTest, ScaleAndVisibilityShapeThePicture) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(engine::Size(101, 40));
    Image* half = engine::utils::captureNode(node.get(), 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getWidth(), 51) << "rounded to whole pixels";
    EXPECT_EQ(half->getHeight(), 20);
    EXPECT_EQ(half->getPixel(0, 0), engine::Color4B(255, 255, 255, 255));

    node->setVisible(false);
    Image* hidden = engine::utils::captureNode(node.get());
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->getPixel(5, 5), engine::Color4B(0, 0, 0, 0));
}

TEST_F(NodeCaptureTest, NothingToCaptureGivesNull) {
    RefPtr<Node> empty(Node::create());
    RefPtr<Node> huge(Node::create());
    huge->setContentSize(engine::Size(1.0e6f, 10));
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::utils::captureNode(nullptr), nullptr);
    EXPECT_EQ(engine::utils::captureNode(empty.get()), nullptr);
    EXPECT_EQ(engine::utils::captureNode(huge.get()), nullptr);
    huge->setContentSize(engine::Size(10, 10));
    EXPECT_EQ(engine::utils::captureNode(huge.get(), 0.01f), nullptr);
    EXPECT_EQ(engine::utils::captureNode(huge.get(), std::nanf("")), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
