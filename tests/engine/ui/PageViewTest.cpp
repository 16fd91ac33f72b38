/*
 * Checks how a PageView sizes its pages, turns them by dragging and moves to a page in code. The
 * fixture fills a 400 x 300 view with three pages and counts page events in a shared counter.
 * Turning takes time, so frames must run after a drag or a scroll before the resting position and
 * the counter are read.
 */
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::PageView;

namespace {

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        pages = PageView::create();
        pages->setContentSize(Size(400, 300));  // covers x 0..400, y 0..300
        // The pages get no size here; the view gives them its own when it lays them out.
        for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
        pages->addEventListener([this](engine::Ref*, PageView::EventType) { ++turns; });
        scene->addChild(pages);
    }

    void drag(float dx) {
        touches.down(0, Vec2(200, 150));
        touches.move(0, Vec2(200 + dx, 150));
        touches.up(0, Vec2(200 + dx, 150));
        // Runs a little longer than a full turn, so the view is at rest before the caller checks
        // it or starts the next drag.
        frames.stepSeconds(PageView::kTurnTime + 0.1f);
    }

    engine::Scene* scene = nullptr;
    PageView* pages = nullptr;
    int turns = 0;
    testing_support::TouchInjector touches;
    testing_support::FrameDriver frames;
};

}  // namespace

TEST_F(PageViewTest, PagesFillTheViewSideBySide) {
    pages->forceDoLayout();
    ASSERT_EQ(pages->getItems().size(), 3u);
    EXPECT_EQ(pages->getItem(2)->getContentSize(), Size(400, 300));
    // Page 2 starts after two full pages: 2 * 400 = 800.
    EXPECT_EQ(pages->getItem(2)->getPosition(), Vec2(800, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(1200, 300));
}

TEST_F(PageViewTest, DragsTurnOnePageAtATimeWithinTheEnds) {
    struct Case {
        const char* name;
        float dx;
        int page;
        int turns;
    };
    // The order matters: each drag starts on the page the one before it left, and the turn count
    // is a running total. A drag of 40 springs back, while one of 100 turns the page.
    const Case cases[] = {
        {"short drag settles back", -40, 0, 0},
        {"back from the first page", 100, 0, 0},
        {"to the next page", -100, 1, 1},
        {"a long drag still turns one page", -390, 2, 2},
        {"nothing after the last", -100, 2, 2},
        {"back again", 100, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.dx);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page);
        EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-400.0f * c.page, 0));
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(PageViewTest, ScrollingToAPageInCode) {
    pages->scrollToPage(7);
    // Index 7 is cut to the last page, and the index changes at once, before the view has moved.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(turns, 0);  // raised once the view has settled
    frames.stepSeconds(PageView::kTurnTime);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-800, 0));
    EXPECT_EQ(turns, 1);
    // Goes to the page without a turn: -3 is cut to 0, the position is right with no frame run,
    // and no event is raised.
    pages->setCurrentPageIndex(-3);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(turns, 1);
}
