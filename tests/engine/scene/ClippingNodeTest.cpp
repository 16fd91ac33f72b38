/*
 * Takes one clipping node through joining the running scene, a stencil swap and removal, and
 * checks that its current stencil runs exactly as long as the node does, though a plain stencil is
 * not among its children.
 */
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

TEST(ClippingNode, TheStencilFollowsTheClippingNodeOnAndOffTheScene) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* stencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 800, 800);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    EXPECT_TRUE(clip->getChildren().empty());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());

    // A stencil that is also a child enters once and leaves once.
    auto* highlight = engine::Sprite::create();
    clip->addChild(highlight);
    clip->setStencil(highlight);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(highlight->isRunning());
    engine::WeakPtr<engine::Node> weakHighlight(highlight);
    clip->removeFromParent();
    EXPECT_FALSE(highlight->isRunning());
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    // The pool still holds both nodes after the removal. Once the frame ends clip goes too, and
    // must let go of highlight both as child and as stencil.
    engine::Director::getInstance()->mainLoop(1.0f / 64);
    EXPECT_TRUE(weakHighlight.expired());
}
