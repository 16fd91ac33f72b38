/*
 * Drives a vertical scroll view with injected touches and stepped frames, then checks the inner
 * container's y and the events it raised. The fixture puts a 300 x 400 view holding a 300 x 1000
 * container into a running scene, so y goes from -600 (top shown) to 0 (bottom shown). Drags and
 * jumps move the container at once, while timed scrolls and flings advance only as frames are
 * stepped. The listener gathers events in one list per test, which has to be cleared wherever
 * earlier movement would spoil a count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "PictureFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::ScrollView;

namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        view = ScrollView::create();
        view->setContentSize(Size(300, 400));
        view->setPosition(100, 100);  // covers x 100..400, y 100..500
        // The lowest y is the view's height less the container's: 400 - 1000 = -600.
        view->setInnerContainerSize(Size(300, 1000));
        view->addEventListener([this](engine::Ref*, ScrollView::EventType type) { events.push_back(type); });
        scene->addChild(view);
    }

    // Goes through the midpoint so that there are two moves, all with finger 0. No frame is
    // stepped, so y() read straight afterwards shows what the touches did, without any gliding.
    void drag(const Vec2& from, const Vec2& to) {
        touches.down(0, from);
        touches.move(0, (from + to) / 2.0f);
        touches.move(0, to);
        touches.up(0, to);
    }
    float y() const { return view->getInnerContainerPosition().y; }
    size_t count(ScrollView::EventType type) const {
        size_t n = 0;
        for (auto e : events) n += e == type ? 1 : 0;
        return n;
    }

    engine::Scene* scene = nullptr;
    ScrollView* view = nullptr;
    std::vector<ScrollView::EventType> events;
    testing_support::TouchInjector touches;
    testing_support::FrameDriver frames;
};

}  // namespace

TEST_F(ScrollViewTest, StartsWithTheTopShownAndKeepsTheTopWhenResized) {
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 1000));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    // The width of 100 is raised to the view's 300, and y follows the new height to keep the top
    // in place: 400 - 1200 = -800.
    view->setInnerContainerSize(Size(100, 1200));  // never narrower than the view
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 1200));
    EXPECT_EQ(y(), -800.0f);
    // Both sides are raised to the view's own size, which leaves nothing to scroll and so y at 0.
    view->setInnerContainerSize(Size(0, 0));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 400));
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContainerWithinItsBounds) {
    struct Case {
        const char* name;
        Vec2 from, to;
        float y;
    };
    // The order matters, because each drag starts where the last one ended: -600 + 100 = -500,
    // then -500 - 50 = -550, then -550 - 340 = -890 held at -600, then -600 + 1290 = 690 held at
    // 0.
    const Case cases[] = {
        {"up by 100", {200, 200}, {230, 300}, -500},  // the sideways part is ignored
        {"down by 50", {200, 300}, {200, 250}, -550},
        {"far down stops at the top end", {200, 450}, {200, 110}, -600},
        {"far up stops at the bottom end", {200, 110}, {200, 1400}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.from, c.to);
        EXPECT_EQ(y(), c.y);
        EXPECT_EQ(view->getInnerContainerPosition().x, 0.0f);
    }
    // The last two drags reach their end on the first of their two moves, so the second move, made
    // while already there, must not raise the event again. SCROLLING_ENDED comes once per drag.
    EXPECT_EQ(count(ScrollView::EventType::SCROLL_TO_BOTTOM), 1u);
    EXPECT_EQ(count(ScrollView::EventType::SCROLL_TO_TOP), 1u);
    EXPECT_EQ(count(ScrollView::EventType::SCROLLING_ENDED), 4u);
}

TEST_F(ScrollViewTest, DragDistancesAreMeasuredInTheViewsOwnSpace) {
    view->setScale(2.0f);  // anchored at its corner: now covers x 100..700, y 100..900
    // The finger travels 200 on the screen, which is 200 / 2 = 100 in the scaled view, so y goes
    // from -600 to -500.
    drag(Vec2(300, 300), Vec2(300, 500));
    EXPECT_EQ(y(), -500.0f);
    drag(Vec2(50, 300), Vec2(50, 500));  // outside the view
    EXPECT_EQ(y(), -500.0f);
}

TEST_F(ScrollViewTest, JumpsAndTimedScrolls) {
    // Percent counts from the top, so 50 leaves half of the 600 range: -300.
    view->jumpToPercentVertical(50);
    EXPECT_EQ(y(), -300.0f);
    view->jumpToBottom();
    EXPECT_EQ(y(), 0.0f);
    view->jumpToTop();
    EXPECT_EQ(y(), -600.0f);

    events.clear();
    view->scrollToPercentVertical(100, 1.0f, false);
    // The frame clock runs at 64 frames a second. Without easing, half the time covers half the
    // way from -600 to 0.
    frames.step(32);  // half a second
    EXPECT_EQ(y(), -300.0f);
    EXPECT_TRUE(view->isAutoScrolling());
    frames.step(32);
    EXPECT_EQ(y(), 0.0f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1u);
    // Frames after the end must not report the end a second time.
    frames.step(8);
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1u);

    // This scroll is eased, so no exact position is expected of it, only that it holds still after
    // the touch.
    view->scrollToTop(1.0f, true);
    frames.step(4);
    touches.down(0, Vec2(200, 200));  // a touch stops the scroll
    float stopped = y();
    frames.step(64);
    EXPECT_EQ(y(), stopped);
    // The scroll set out from 0, so a value below it proves that the container had moved before
    // the touch came.
    EXPECT_LT(stopped, 0.0f);
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    Layout* row = Layout::create();
    row->setName("row");
    row->setTag(7);
    view->addChild(row);
    // A child added to the view gets the inner container as its parent, yet the view's own lookups
    // and count still find it.
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("row"), row);
    EXPECT_EQ(view->getChildByTag(7), row);
    // Ends the test on a wrong count, so that front() is never called on an empty list.
    ASSERT_EQ(view->getChildrenCount(), 1u);
    EXPECT_EQ(view->getChildren().front(), row);
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    // Clearing the children must not take away the container itself.
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
}

TEST_F(ScrollViewTest, ChildrenScrolledOutOfTheViewTakeNoTouches) {
    PictureFiles pictures;
    pictures.add("ui/btn.png", 100, 50);
    int clicks = 0;
    auto* shown = engine::ui::Button::create("ui/btn.png");
    // Positions are in the container, which starts at y -600 in a view at (100, 100): 100 + 150 =
    // 250 and 100 - 600 + 700 = 200.
    shown->setPosition(150, 700);  // on the screen at (250, 200), inside the view
    shown->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    auto* hidden = engine::ui::Button::create("ui/btn.png");
    hidden->setPosition(150, 550);  // at (250, 50): on the screen, below the view
    // Adds 100 instead of 1, so a click that wrongly gets here cannot pass for the expected one.
    hidden->addClickEventListener([&clicks](engine::Ref*) { clicks += 100; });
    view->addChild(shown);
    view->addChild(hidden);
    touches.tap(Vec2(250, 200));
    touches.tap(Vec2(250, 50));
    EXPECT_EQ(clicks, 1);
}

// A finger pressed at (200, 200), moved by `step` each frame for `frames` frames, optionally held
// still for `hold` frames, then lifted. The container starts at -600 (top shown).
TEST_F(ScrollViewTest, QuickDragsFlingOnTheFrameClockAndStopAtAnEnd) {
    struct Case {
        const char* name;
        float step;
        int moves;
        int hold;
        bool inertia;
        float y;      // where the container comes to rest
        bool flung;   // whether the release ended in AUTOSCROLL_ENDED
    };
    // Release speed 64 × step per second; a fling travels speed² / (2 × 4000).
    const Case cases[] = {
        {"quick drag glides on", 10, 5, 0, true, -600 + 50 + 51.2f, true},
        {"slow drag stops at the finger", 4, 5, 0, true, -600 + 20, false},
        {"finger held still before the release", 10, 5, 7, true, -600 + 50, false},
        {"inertia switched off", 10, 5, 0, false, -600 + 50, false},
        {"fast fling stops at the bottom end", 40, 5, 0, true, 0, true},
        {"down the list, measured over the last tenth only", -10, 12, 0, true, -300 - 120 - 51.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->jumpToTop();
        if (c.step < 0) view->jumpToPercentVertical(50);  // -300, room to go down
        view->setInertiaScrollEnabled(c.inertia);
        // Drops the events of the case before and of the jumps above, so the count below belongs
        // to this release alone.
        events.clear();
        Vec2 at(200, 200);
        touches.down(0, at);
        for (int i = 0; i < c.moves; ++i) {
            // A frame passes before every move, because the release speed is taken from distance
            // over frame time.
            frames.step();
            at.y += c.step;
            touches.move(0, at);
        }
        // Seven frames are about 0.11 seconds, longer than the last tenth that is measured, so no
        // movement is left to fling with.
        frames.step(c.hold);
        touches.up(0, at);
        // Three seconds outlast every fling here: at 4000 per second squared even 2560 a second is
        // used up in 0.64 seconds.
        frames.step(64 * 3);
        EXPECT_NEAR(y(), c.y, 0.01f);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), c.flung ? 1u : 0u);
    }
}

TEST_F(ScrollViewTest, ATouchStopsAFlingWithoutEndingIt) {
    Vec2 at(200, 200);
    touches.down(0, at);
    for (int i = 0; i < 5; ++i) {
        frames.step();
        at.y += 10;
        touches.move(0, at);
    }
    touches.up(0, at);
    // The fling at 640 a second needs about ten frames to run out, so after two it is still
    // moving.
    frames.step(2);
    EXPECT_TRUE(view->isAutoScrolling());
    events.clear();
    // Another finger at another place stops the fling just as well as the one that started it.
    touches.down(1, Vec2(300, 300));
    const float stopped = y();
    frames.step(32);
    EXPECT_EQ(y(), stopped);
    // AUTOSCROLL_ENDED is for a scroll that ran to its end, so one cut short by a touch must not
    // raise it.
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 0u);
    // Short of the natural resting place, so the fling really was interrupted.
    EXPECT_LT(stopped, -600 + 50 + 51.2f);
}
