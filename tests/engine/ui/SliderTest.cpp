/*
 * Checks how a slider turns touches into percent values and which events it raises on the way. The
 * fixture registers generated pictures, builds a slider from them in a running scene and logs each
 * event as its name joined to the percent at that moment. Comparing whole logs therefore checks
 * order and values together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Slider;

namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.add("ui/bar.png", 200, 20);
        pictures.add("ui/ball.png", 30, 30);
        pictures.add("ui/ball_p.png", 30, 30);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        slider = Slider::create("ui/bar.png", "ui/ball.png");
        slider->loadSlidBallTexturePressed("ui/ball_p.png");
        slider->setPosition(500, 500);  // the bar covers x 400..600, y 490..510
        slider->addEventListener([this](engine::Ref*, Slider::EventType type) {
            // Indexed by the event's number, so the names must stay in the order of the enum.
            static const char* const kNames[] = {"changed", "down", "up", "cancel"};
            log.push_back(std::string(kNames[static_cast<int>(type)]) + std::to_string(slider->getPercent()));
        });
        scene->addChild(slider);
    }

    PictureFiles pictures;
    engine::Scene* scene = nullptr;
    Slider* slider = nullptr;
    std::vector<std::string> log;
    testing_support::TouchInjector touches;
};

}  // namespace

TEST_F(SliderTest, PercentFollowsTheDragAcrossTheBar) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    slider->setMaxPercent(200);
    touches.down(0, Vec2(450, 500));
    EXPECT_TRUE(slider->getSlidBallPressedRenderer()->isVisible());
    // 150.4 along a bar 200 wide, with a maximum of 200, becomes 150.
    touches.move(0, Vec2(550.4f, 505));
    touches.move(0, Vec2(700, 500));  // past the end, and above the bar
    touches.move(0, Vec2(300, 500));
    touches.up(0, Vec2(300, 500));
    // The press sets the percent before "down" is raised, so that entry already reads 50.
    EXPECT_EQ(log, (std::vector<std::string>{"down50", "changed50", "changed150", "changed200", "changed0", "up0"}));
    EXPECT_TRUE(slider->getSlidBallNormalRenderer()->isVisible());
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(0, 10));
}

TEST_F(SliderTest, TheBallCountsAsPartOfTheSlider) {
    slider->setPercent(100);
    EXPECT_EQ(slider->getSlidBallRenderer()->getPosition(), Vec2(200, 10));
    // The ball is centred on the bar's right end at (600, 500) and covers x 585..615, y 485..515.
    // The percent stays at 100, yet "changed" is still raised.
    touches.down(0, Vec2(610, 513));  // outside the bar, on the ball
    touches.cancel(0);
    EXPECT_EQ(log, (std::vector<std::string>{"down100", "changed100", "cancel100"}));
}

TEST_F(SliderTest, PercentSetInCodeIsKeptInRangeAndRaisesNothing) {
    slider->setPercent(300);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setMaxPercent(120);
    slider->setPercent(-4);
    EXPECT_EQ(slider->getPercent(), 0);
    slider->setPercent(120);
    // Lowering the maximum pulls the current 120 down to 50.
    slider->setMaxPercent(50);
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_TRUE(log.empty());

    slider->setTouchEnabled(false);
    touches.tap(Vec2(450, 500));
    EXPECT_TRUE(log.empty());
}
