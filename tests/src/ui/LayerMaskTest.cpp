/*
 * Checks the dimming layer that sits behind dialogs: its size and colour, which touches it stops,
 * and the variant with a spinner and text. Touch recorders placed under the mask show whether
 * anything gets through. The dim layer is a named child of the mask, and in the text variant the
 * spinner and label hang from that child. Rotation is checked by stepping frames by a known time.
 */
#include <cmath>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/src/ui/TouchRecorder.h"
#include "tests/src/ui/UiFixture.h"
#include "ui/LayerMask.h"

namespace {

using LayerMaskTest = UiFixture;

TEST_F(LayerMaskTest, DimLayerOfTheVisibleSizeThatSwallowsEveryTouch) {
    // Comes before create(), so that the mask finds the wider visible area when it is made.
    setView(2730, engine::ResolutionPolicy::FIXED_HEIGHT);
    auto* below = TouchRecorder::create();
    scene->addChild(below);
    auto* mask = LayerMask::create();
    ASSERT_NE(mask, nullptr);
    scene->addChild(mask);
    auto* dim = dynamic_cast<engine::LayerColor*>(mask->getChildByName("LayerColor"));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getContentSize(), engine::Size(2730, 1536));
    EXPECT_EQ(dim->getOpacity(), 200);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getLocalZOrder(), 0);

    // One drag from near one corner to near the other; no part of it may reach the recorder, not
    // even the move or the release.
    touches.down(0, engine::Vec2(10, 10));
    touches.move(0, engine::Vec2(2700, 1500));
    touches.up(0, engine::Vec2(2700, 1500));
    EXPECT_TRUE(below->seen.empty());
}

TEST_F(LayerMaskTest, BehindAScreensLayoutItBlocksOnlyWhatLiesBelowTheScreen) {
    auto* below = TouchRecorder::create();
    scene->addChild(below);
    auto* screen = engine::Layer::create();
    auto* mask = LayerMask::create();
    // At -1 the mask lies under the screen's own button at 1 but still above the recorder, which
    // was added to the scene earlier.
    screen->addChild(mask, -1);
    auto* button = engine::ui::Button::create("res/ui/common/pop_btn_ok.png");
    button->setPosition(engine::Vec2(1024, 768));
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    screen->addChild(button, 1);
    scene->addChild(screen);

    // The first tap lands on the button and counts as a click; the second hits bare screen and
    // stops at the mask.
    touches.tap(engine::Vec2(1024, 768));
    touches.tap(engine::Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(below->seen.empty());
}

TEST_F(LayerMaskTest, ResourcesMadeTwiceStayOne) {
    auto* mask = LayerMask::create();
    ASSERT_NE(mask, nullptr);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Taken after create() has made the resources once, so any growth comes from the second call
    // below.
    const size_t listeners = dispatcher->listenerCount(engine::EventListener::Type::TOUCH_ONE_BY_ONE);
    EXPECT_EQ(mask->initResources(), mask->getChildByName("LayerColor"));
    EXPECT_EQ(mask->getChildrenCount(), 1u);
    EXPECT_EQ(dispatcher->listenerCount(engine::EventListener::Type::TOUCH_ONE_BY_ONE), listeners);
}

// Gives the tests a create() that takes text, and makes the base's init callable from outside for
// it.
class TextMask : public LayerMask {
public:
    static TextMask* create(const std::string& text) { return engine::createObject<TextMask>(text); }
    using LayerMask::init;
};

TEST_F(LayerMaskTest, SpinnerVariantTurnsHalfARoundEverySecondAboveItsText) {
    auto* mask = TextMask::create("Please wait");
    ASSERT_NE(mask, nullptr);
    scene->addChild(mask);
    engine::Node* dim = mask->getChildByName("LayerColor");
    ASSERT_NE(dim, nullptr);
    ASSERT_EQ(mask->getChildrenCount(), 1u);
    engine::Sprite* spinner = nullptr;
    // The spinner has no name to look up, so it is found by its type among the dim layer's
    // children.
    for (engine::Node* child : dim->getChildren()) {
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) spinner = s;
    }
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getPosition(), engine::Vec2(1024, 768));
    EXPECT_EQ(spinner->getContentSize(), engine::Size(96, 96));
    engine::Label* label = mask->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), dim);
    EXPECT_EQ(label->getString(), "Please wait");
    EXPECT_EQ(label->getSystemFontSize(), 22);
    // 48 is half the spinner's height of 96, and the text sits 70 below that edge, at y 650.
    EXPECT_EQ(label->getPosition(), engine::Vec2(1024, 768 - 48 - 70));

    frames.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(spinner->getRotation(), 90);
    frames.stepSeconds(2.0f);
    // At 180 degrees a second, 2.5 seconds make 450, which is 90 past a full turn; fmod accepts
    // the angle whether or not it is wrapped.
    EXPECT_FLOAT_EQ(std::fmod(spinner->getRotation(), 360.0f), 90);
}

}  // namespace
