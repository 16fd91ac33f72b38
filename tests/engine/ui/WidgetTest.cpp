/*
 * Checks the touch handling that widgets share: hit testing through parents, clipping, swallowing,
 * the sequence from press to click, and removal during callbacks. Buttons built by the fixture
 * append their events to one log, and a listener at the bottom of the scene can log the touches
 * that get through to it. A test injects touches and compares the whole log, so the order of
 * events counts as much as their presence. Tests that run several cases clear the log before each
 * one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;

namespace {

using Log = std::vector<std::string>;

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture gives the buttons their size of 100 x 50, so it has to be there before the
        // first one is created.
        pictures.add("ui/btn.png", 100, 50);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    // A 100 x 50 button at `position` (anchor in the middle) that logs its events under `name`.
    Button* button(Node* parent, const std::string& name, const Vec2& position) {
        Button* b = Button::create("ui/btn.png");
        b->setName(name);
        b->setPosition(position);
        // The name is captured by value, since the listener outlives this call and the reference
        // passed in.
        b->addTouchEventListener([this, name](engine::Ref*, Widget::TouchEventType type) {
            // Indexed by the event type's number, so the order must match the enum.
            static const char* const kNames[] = {"began", "moved", "ended", "canceled"};
            log.push_back(name + ":" + kNames[static_cast<int>(type)]);
        });
        b->addClickEventListener([this, name](engine::Ref*) { log.push_back(name + ":click"); });
        parent->addChild(b);
        return b;
    }

    // A catch-all listener on a node drawn below everything else.
    void listenBelow() {
        Node* below = Node::create();
        // The depth of -10 puts the node under everything added at the default depth, so its
        // listener is asked last.
        scene->addChild(below, -10);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            log.push_back("below:began");
            // Claims the touch, but with no handlers for later phases it logs one entry per touch.
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
    }

    PictureFiles pictures;
    engine::Scene* scene = nullptr;
    testing_support::TouchInjector touches;
    testing_support::FrameDriver frames;
    Log log;
};

}  // namespace

TEST_F(WidgetTest, HitTestMapsTheContentRectangleThroughEveryParent) {
    // Parent at (1000, 500) scaled by 2, layout at (100, 50) in it, button centred at (200, 150) in
    // the layout: the button covers x 1500..1700, y 850..950 on the screen.
    Node* parent = Node::create();
    parent->setPosition(1000, 500);
    parent->setScale(2.0f);
    scene->addChild(parent);
    Layout* layout = Layout::create();
    layout->setContentSize(Size(400, 300));
    layout->setPosition(100, 50);
    parent->addChild(layout);
    // The centre lands at 1000 + 2 × (100 + 200) = 1600 and 500 + 2 × (50 + 150) = 900, and the
    // doubled size reaches 100 to each side and 50 up and down.
    button(layout, "b", Vec2(200, 150));

    struct Case {
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {{1600, 900}, true},  {{1500, 850}, true},  {{1700, 950}, true},   // centre and corners (edges count)
        {{1499, 900}, false}, {{1701, 900}, false}, {{1600, 849}, false}, {{1600, 951}, false},
        {{350, 225}, false},  // where the button would be without the parents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        log.clear();
        touches.tap(c.point);
        EXPECT_EQ(log, c.hit ? Log({"b:began", "b:ended", "b:click"}) : Log());
    }
}

TEST_F(WidgetTest, ClippingAndHiddenAncestorsKeepTouchesOff) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(400, 300));
    layout->setPosition(100, 100);
    scene->addChild(layout);
    button(layout, "b", Vec2(380, 150));  // sticks out of the layout: x 430..530 on the screen

    // The layout ends at x 500, so this point is outside it but still on the button. Without
    // clipping that is a hit.
    touches.tap(Vec2(520, 250));
    EXPECT_EQ(log, Log({"b:began", "b:ended", "b:click"}));

    log.clear();
    // From here the layout's rectangle limits where its children can be touched, so the same tap
    // finds nothing.
    layout->setClippingEnabled(true);
    touches.tap(Vec2(520, 250));
    EXPECT_TRUE(log.empty());
    touches.tap(Vec2(460, 250));  // the part inside the layout
    EXPECT_EQ(log, Log({"b:began", "b:ended", "b:click"}));

    log.clear();
    // The button itself is still set visible. Hiding its parent is enough to keep touches off.
    layout->setVisible(false);
    touches.tap(Vec2(460, 250));
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, DisabledOrHiddenWidgetsLetTheTouchGoOnDown) {
    struct Case {
        const char* name;
        std::function<void(Button*, Layout*)> change;
        Log expected;
    };
    const Case cases[] = {
        {"enabled and swallowing", [](Button*, Layout*) {}, {"b:began", "b:ended", "b:click"}},
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }, {"below:began"}},
        {"hidden", [](Button* b, Layout*) { b->setVisible(false); }, {"below:began"}},
        {"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }, {"below:began"}},
        {"disabled parent widget", [](Button*, Layout* l) { l->setEnabled(false); }, {"below:began"}},
        {"not swallowing", [](Button* b, Layout*) { b->setSwallowTouches(false); },
         {"b:began", "below:began", "b:ended", "b:click"}},
    };
    // Registered once, ahead of the loop, and shared by all the cases.
    listenBelow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new layout and button, so a setting changed by one cannot leak into the
        // next.
        Layout* layout = Layout::create();
        layout->setContentSize(Size(400, 300));
        scene->addChild(layout);
        c.change(button(layout, "b", Vec2(200, 150)), layout);
        log.clear();
        touches.tap(Vec2(200, 150));
        EXPECT_EQ(log, c.expected);
        // Takes the button along with it, so it cannot catch the next case's tap.
        layout->removeFromParent();
    }
}

TEST_F(WidgetTest, TheTopWidgetSwallowsOrPassesToTheOneBelow) {
    // The buttons cover x 450..550 and x 470..570, so the taps at 510 land on both.
    button(scene, "low", Vec2(500, 500));
    Button* top = button(scene, "top", Vec2(520, 500));  // added later: drawn on top

    touches.tap(Vec2(510, 500));
    EXPECT_EQ(log, Log({"top:began", "top:ended", "top:click"}));

    log.clear();
    top->setSwallowTouches(false);
    touches.tap(Vec2(510, 500));
    // Each phase of the touch goes through both buttons, top first, before the next phase begins.
    // A button's click follows straight after its own "ended".
    EXPECT_EQ(log, Log({"top:began", "low:began", "top:ended", "top:click", "low:ended", "low:click"}));
}

TEST_F(WidgetTest, ClickOnlyWhenTheTouchBeganAndEndedInside) {
    Button* b = button(scene, "b", Vec2(500, 500));  // x 450..550, y 475..525
    struct Case {
        const char* name;
        std::function<void()> touch;
        Log expected;
    };
    // The touches are wrapped in functions, so they run inside the loop, after the log is cleared,
    // and not while the table is built.
    const Case cases[] = {
        {"tap", [&] { touches.tap(Vec2(500, 500)); }, {"b:began", "b:ended", "b:click"}},
        {"moved out and lifted outside",
         [&] {
             touches.down(0, Vec2(500, 500));
             touches.move(0, Vec2(700, 500));
             // A lift outside reports "canceled" in place of "ended", and no click follows.
             touches.up(0, Vec2(700, 500));
         },
         {"b:began", "b:moved", "b:canceled"}},
        {"moved out and back",
         [&] {
             touches.down(0, Vec2(500, 500));
             touches.move(0, Vec2(700, 500));
             touches.move(0, Vec2(510, 505));
             // Only the place of the lift decides. Having been outside for a while does not cost
             // the click.
             touches.up(0, Vec2(510, 505));
         },
         {"b:began", "b:moved", "b:moved", "b:ended", "b:click"}},
        {"lifted outside without moving",
         [&] {
             touches.down(0, Vec2(500, 500));
             // y 600 is above the button's edge at 525, and the lift is judged by its own position
             // even though no move came before it.
             touches.up(0, Vec2(500, 600));
         },
         {"b:began", "b:canceled"}},
        {"cancelled",
         [&] {
             touches.down(0, Vec2(500, 500));
             touches.cancel(0);
         },
         {"b:began", "b:canceled"}},
        {"began outside and ended inside",
         [&] {
             touches.down(0, Vec2(700, 500));
             // A widget that did not get the press hears nothing of the rest of that touch.
             touches.up(0, Vec2(500, 500));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.touch();
        EXPECT_EQ(log, c.expected);
        // The pressed look must be gone however the touch ended.
        EXPECT_FALSE(b->isHighlighted());
    }
}

TEST_F(WidgetTest, KeepsTheTouchPositionsAndThePressedLook) {
    Button* b = button(scene, "b", Vec2(500, 500));
    touches.down(0, Vec2(480, 490));
    EXPECT_EQ(b->getDisplayState(), Widget::DisplayState::PRESSED);
    touches.move(0, Vec2(800, 490));
    // Leaving the button drops the pressed look while the finger is still down.
    EXPECT_EQ(b->getDisplayState(), Widget::DisplayState::NORMAL);
    touches.up(0, Vec2(810, 495));
    // The positions are kept as screen points, also when they lie outside the button. The lift
    // sets the end position and leaves the last move as it was.
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(480, 490));
    EXPECT_EQ(b->getTouchMovePosition(), Vec2(800, 490));
    EXPECT_EQ(b->getTouchEndPosition(), Vec2(810, 495));
    b->setBright(false);
    EXPECT_EQ(b->getDisplayState(), Widget::DisplayState::DISABLED);
}

TEST_F(WidgetTest, AWidgetMayRemoveItselfInItsOwnCallbacks) {
    Button* b = button(scene, "b", Vec2(500, 500));
    b->addTouchEventListener([b](engine::Ref*, Widget::TouchEventType type) {
        // "ended" comes before the click, so the button has already left the scene when its click
        // listener runs. It must live through both callbacks, and the click must still arrive.
        if (type == Widget::TouchEventType::ENDED) b->removeFromParent();
    });
    int clicks = 0;
    b->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    touches.tap(Vec2(500, 500));
    frames.step();  // drains the pool: the button is gone
    EXPECT_EQ(clicks, 1);
    // Asks the scene by name, because the pointer b may no longer be used once the pool is
    // drained.
    EXPECT_EQ(scene->getChildByName("b"), nullptr);
    touches.tap(Vec2(500, 500));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, AWidgetAddedAgainAfterACleanUpStillTakesTouches) {
    Button* b = button(scene, "b", Vec2(500, 500));
    // Keeps the button alive while it has no parent. The release further down gives this reference
    // back once the scene holds the button again.
    b->retain();
    b->removeFromParent();  // with clean-up: its listener goes
    scene->addChild(b);
    b->release();
    // Works only if joining the scene registers a new listener in place of the one that was
    // removed.
    touches.tap(Vec2(500, 500));
    EXPECT_EQ(log, Log({"b:began", "b:ended", "b:click"}));
}

TEST_F(WidgetTest, AWidgetScaledToNothingIsNeverHit) {
    Button* b = button(scene, "b", Vec2(500, 500));
    // A scale of zero has no inverse, so no screen point can be mapped back into the button. The
    // taps include its own position and the origin, where a careless mapping could still report a
    // hit.
    b->setScale(0.0f);
    for (Vec2 p : {Vec2(500, 500), Vec2(0, 0), Vec2(1000, 1000)}) touches.tap(p);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, InteractiveWidgetsTakeTouchesByDefaultTextsAndPicturesDoNot) {
    struct Case {
        const char* name;
        Widget* widget;
        bool touch;
    };
    const Case cases[] = {
        {"Widget", Widget::create(), false},
        {"Text", engine::ui::Text::create(), false},
        {"ImageView", engine::ui::ImageView::create(), false},
        {"Layout", Layout::create(), false},
        {"LoadingBar", engine::ui::LoadingBar::create(), false},
        {"Button", Button::create(), true},
        {"CheckBox", engine::ui::CheckBox::create(), true},
        {"Slider", engine::ui::Slider::create(), true},
        {"ScrollView", engine::ui::ScrollView::create(), true},
        {"ListView", engine::ui::ListView::create(), true},
        {"PageView", engine::ui::PageView::create(), true},
        {"TextField", engine::ui::TextField::create(), true},
        {"EditBox", engine::ui::EditBox::create(Size(100, 40), engine::ui::Scale9Sprite::create()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops before the null pointer would be used on the next line.
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->isTouchEnabled(), c.touch);
        // Swallowing is on for every kind, including those that take no touches by default.
        EXPECT_TRUE(c.widget->isSwallowTouches());
    }
}
