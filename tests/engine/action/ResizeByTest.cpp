/*
 * Changes the content size of a node by an amount over time and checks it on the way, at the end,
 * reversed in a sequence, and while other code sets the size too. The starting size of 100 by 700
 * leaves room to shrink in height.
 */
#include <gtest/gtest.h>

#include "engine/action/ResizeBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/FrameDriver.h"

namespace {

class ResizeByTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        node->setContentSize(engine::Size(100, 700));
        scene->addChild(node);
    }
    engine::Node* node = nullptr;
    testing_support::FrameDriver frames;
};

TEST_F(ResizeByTest, GrowsAndShrinksLinearlyAndReverses) {
    auto* shrink = engine::ResizeBy::create(0.25f, engine::Size(0, -600));
    node->runAction(engine::Sequence::create(shrink, shrink->reverse()));
    // Eight of 16 frames take off half of 600: 700 - 300 = 400.
    frames.step(8);  // half of the first quarter second
    EXPECT_EQ(node->getContentSize(), engine::Size(100, 400));
    frames.step(8);
    EXPECT_EQ(node->getContentSize(), engine::Size(100, 100));
    frames.step(16);
    EXPECT_EQ(node->getContentSize(), engine::Size(100, 700));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ResizeByTest, SizesSetMeanwhileAddUpAndNothingGoesBelowZero) {
    node->runAction(engine::ResizeBy::create(0.5f, engine::Size(64, -1000)));
    frames.step(16);
    EXPECT_EQ(node->getContentSize(), engine::Size(132, 200));
    // Widened by 100 from outside while the action runs. The second half must add its 32 to this,
    // giving 264, and not return to its own start. The height would reach 200 - 500 = -300 and is
    // held at 0.
    node->setContentSize(engine::Size(232, 200));
    frames.step(16);
    EXPECT_EQ(node->getContentSize(), engine::Size(264, 0));
}

}  // namespace
