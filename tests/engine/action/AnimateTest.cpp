/*
 * Plays an animation of three frames in two loops on a sprite and tells which frame is on display
 * by its width. The same animation then runs again with restoring switched on, to check that the
 * sprite gets its first picture back.
 */
#include <gtest/gtest.h>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/Director.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/FrameDriver.h"

using engine::Rect;

TEST(Animate, ShowsEachFrameForItsDelayAndCanRestoreTheOriginal) {
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    auto* texture = engine::Texture2D::create();
    auto* original = engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1));
    // Needed again in the second half, after the sprite has long been showing other frames, so the
    // test keeps its own reference.
    original->retain();
    auto* sprite = engine::Sprite::createWithSpriteFrame(original);
    scene->addChild(sprite);
    std::vector<engine::SpriteFrame*> frames;
    // Widths 10, 11 and 12 serve as names for the frames.
    for (int i = 0; i < 3; ++i) frames.push_back(engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 10.0f + i, 10)));
    auto* animation = engine::Animation::createWithSpriteFrames(frames, 0.25f, 2);
    animation->retain();
    auto* animate = engine::Animate::create(animation);
    // Three frames of 0.25 s, played twice: 3 * 0.25 * 2 = 1.5.
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.5f);

    testing_support::FrameDriver driver;
    sprite->runAction(animate);
    // A picture lasts 16 driver frames. Driver frame 16 falls on the boundary and already shows
    // width 11; frame 48 begins the second loop at 10; frame 96 is the end and stays at 12.
    const struct {
        int frames;
        float width;
    } steps[] = {{1, 10}, {15, 11}, {16, 12}, {16, 10}, {16, 11}, {16, 12}, {16, 12}};
    for (const auto& step : steps) {
        driver.step(step.frames);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, step.width) << driver.framesStepped();
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    animation->setRestoreOriginalFrame(true);
    sprite->setSpriteFrame(original);
    sprite->runAction(engine::Animate::create(animation));
    driver.step(8);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 10);
    // 108 frames in all, past the 96 the animation takes.
    driver.step(100);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    original->release();
    animation->release();
}
