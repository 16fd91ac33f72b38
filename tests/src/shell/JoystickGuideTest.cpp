/*
 * Walks through the guide that lies over the joystick: a tap on "next" leads from step to step,
 * and the third one stores the done flag and takes the guide off the scene. A second test follows
 * the moving hand of the first step by advancing frames by hand, so its timing does not depend on
 * the real clock.
 */
#include "shell/JoystickGuide.h"

#include "engine/ui/Text.h"
#include "src/shell/ShellFixture.h"

namespace {

class JoystickGuideTest : public ShellFixture {};

}  // namespace

TEST_F(JoystickGuideTest, ThreeStepsThenTheFlagAndTheGuideGoes) {
    runScene(engine::Scene::create());
    countTouchesReachingTheScene();
    JoystickGuide* guide = JoystickGuide::create();
    ASSERT_NE(guide, nullptr);
    runningScene()->addChild(guide, 10);
    // The last tap removes the guide from its parent. This extra reference keeps the pointer valid
    // for the checks after the loop and is released at the end.
    guide->retain();

    struct Step {
        const char* key;
        engine::Vec2 text;
        engine::Vec2 next;
        bool hand;
        bool held;  // the sample handle shows its held picture
    };
    // The second step is the odd one out: the hand is hidden and the sample handle shows its held
    // picture.
    const Step steps[] = {{"guide_joystick_1", {1200, 810}, {1870, 800}, true, false},
                          {"guide_joystick_2", {935, 810}, {1670, 535}, false, true},
                          {"guide_joystick_3", {1000, 760}, {1650, 765}, true, false}};
    CommonManager* common = CommonManager::getInstance();
    for (const Step& step : steps) {
        auto* text = dynamic_cast<engine::ui::Text*>(guide->getNodeByName("toast"));
        EXPECT_EQ(text->getString(), common->getStringByName(step.key));
        EXPECT_EQ(text->getPosition(), step.text) << step.key;
        EXPECT_EQ(guide->getNodeByName("next")->getPosition(), step.next) << step.key;
        EXPECT_EQ(guide->getNodeByName("hand")->isVisible(), step.hand) << step.key;
        EXPECT_FALSE(guide->getNodeByName("pemra")->isVisible());
        engine::Node* sample = guide->getNodeByName("guide1");
        EXPECT_TRUE(sample->isVisible());
        // Exactly one of the two pictures shows at a time, so both are checked from the same flag.
        EXPECT_EQ(sample->getChildByName("being")->isVisible(), step.held) << step.key;
        EXPECT_EQ(sample->getChildByName("before")->isVisible(), !step.held) << step.key;
        // A tap beside "next" must neither reach the scene below nor move the guide on; if it did
        // move on, the texts of the following step would not match. The flag is still unset here
        // even in the third step, so only the final "next" stores it.
        touches.tap(engine::Vec2(300, 300));
        EXPECT_EQ(touchesBelow, 0) << "the joystick below gets nothing";
        EXPECT_FALSE(store()->getBoolForKey(JoystickGuide::kDoneKey, false));
        tap(guide->getNodeByName("next"));
    }
    EXPECT_TRUE(store()->getBoolForKey(JoystickGuide::kDoneKey, false));
    EXPECT_EQ(guide->getParent(), nullptr);
    guide->release();
}

TEST_F(JoystickGuideTest, TheHandOfTheFirstStepPointsAndComesBack) {
    runScene(engine::Scene::create());
    JoystickGuide* guide = JoystickGuide::create();
    runningScene()->addChild(guide, 10);
    engine::Node* hand = guide->getNodeByName("hand");
    EXPECT_EQ(hand->getPosition(), engine::Vec2(1210, 355));
    EXPECT_FLOAT_EQ(hand->getRotation(), -20.0f);
    // By now the hand has gone 110 to the left and 145 up. Half a unit of slack is allowed here,
    // while the position after the way back has to match exactly.
    frames.step(32);  // 0.5 s
    EXPECT_NEAR(hand->getPositionX(), 1100, 0.5);
    EXPECT_NEAR(hand->getPositionY(), 500, 0.5);
    frames.step(33);  // the wait, then back
    EXPECT_EQ(hand->getPosition(), engine::Vec2(1210, 355));
}
