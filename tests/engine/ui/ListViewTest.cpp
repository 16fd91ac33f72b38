/*
 * Checks where a ListView puts its items, when it does so, and how it shares touches with the
 * buttons in its rows. The fixture starts a scene with an empty 300 x 400 list, and the tests push
 * rows into it. Adding a row only marks the layout as pending; positions are right after
 * forceDoLayout, a jump or the next frame, so each test that reads positions runs one of these
 * first, unless it checks the waiting itself. The expected container positions are offsets of the
 * content inside the view, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;
using engine::ui::Widget;

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The list keeps its default position, so it covers x 0..300 and y 0..400 on the screen,
        // and the touch tests can use view coordinates directly.
        list = ListView::create();
        list->setContentSize(Size(300, 400));
        scene->addChild(list);
    }

    // A Layout is placed by its lower left corner, so the expected positions of rows are their
    // left and bottom edges.
    Layout* row(float w, float h) {
        Layout* r = Layout::create();
        r->setContentSize(Size(w, h));
        return r;
    }

    engine::Scene* scene = nullptr;
    ListView* list = nullptr;
    testing_support::TouchInjector touches;
    testing_support::FrameDriver frames;
};

}  // namespace

TEST_F(ListViewTest, VerticalListStacksItemsFromTheTopWithMarginsAndGravity) {
    // 150 + 180 + 80 (a 60 x 40 item scaled by 2, anchored in its middle) + 2 margins of 10 = 430.
    struct Case {
        ListView::Gravity gravity;
        float x0, x1, x2;  // left edges
    };
    // Scaled widths count: in a 300 wide view, RIGHT gives 300 - 100, 300 - 200 and 300 - 120, and
    // CENTER_HORIZONTAL gives half of each.
    const Case cases[] = {
        {ListView::Gravity::LEFT, 0, 0, 0},
        {ListView::Gravity::RIGHT, 200, 100, 180},
        {ListView::Gravity::CENTER_HORIZONTAL, 100, 50, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        list->removeAllItems();
        list->pushBackCustomItem(row(100, 150));
        list->pushBackCustomItem(row(200, 180));
        Widget* scaled = Widget::create();
        scaled->setContentSize(Size(60, 40));
        scaled->setScale(2.0f);
        list->pushBackCustomItem(scaled);
        list->setItemsMargin(10);
        list->setGravity(c.gravity);
        list->forceDoLayout();

        std::vector<Widget*> items = list->getItems();
        ASSERT_EQ(items.size(), 3u);
        // Tops are counted down from 430: the first row sits at 430 - 150 = 280, the second at 280
        // - 10 - 180 = 90, the third has its bottom edge at 90 - 10 - 80 = 0.
        EXPECT_EQ(items[0]->getPosition(), Vec2(c.x0, 280));
        EXPECT_EQ(items[1]->getPosition(), Vec2(c.x1, 90));
        // This item is placed by its middle, so half its scaled size of 120 x 80 is added to the
        // edges.
        EXPECT_EQ(items[2]->getPosition(), Vec2(c.x2 + 60, 40));
        EXPECT_EQ(list->getInnerContainerSize(), Size(300, 430));
        // The content is 30 taller than the view, so 400 - 430 = -30 lines up the two top edges.
        EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -30));  // the top is shown
    }
}

TEST_F(ListViewTest, HorizontalListRunsLeftToRight) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(300, 100));
    struct Case {
        ListView::Gravity gravity;
        float y0;
    };
    // The first row is 50 high in a view of 100, which leaves 50 to share out. The second fills
    // the height and stays at 0 under every gravity.
    const Case cases[] = {{ListView::Gravity::TOP, 50}, {ListView::Gravity::BOTTOM, 0},
                          {ListView::Gravity::CENTER_VERTICAL, 25}};
    for (const Case& c : cases) {
        list->removeAllItems();
        list->pushBackCustomItem(row(200, 50));
        list->pushBackCustomItem(row(150, 100));
        list->setItemsMargin(5);
        list->setGravity(c.gravity);
        list->forceDoLayout();
        EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, c.y0));
        // The margin stands between items only: 200 + 5 = 205 for the second row, and 205 + 150 =
        // 355 for the whole content.
        EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(205, 0));
        EXPECT_EQ(list->getInnerContainerSize(), Size(355, 100));
        EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    }
}

TEST_F(ListViewTest, LayoutWaitsForTheNextFrameOrAJump) {
    Layout* a = row(300, 300);
    Layout* b = row(300, 300);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    EXPECT_TRUE(list->isLayoutPending());
    // The row has been added but not placed yet, so it still has its starting position.
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    frames.step();
    EXPECT_FALSE(list->isLayoutPending());
    // The content is 600 high, so the first row sits at 600 - 300 = 300 and the container at 400 -
    // 600 = -200.
    EXPECT_EQ(a->getPosition(), Vec2(0, 300));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -200));

    list->pushBackCustomItem(row(300, 100));
    // With the third row the content is 700 high. Without a layout before the jump, the first row
    // would still be at 300 instead of 700 - 300 = 400.
    list->jumpToBottom();  // lays out first
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 700));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(a->getPosition(), Vec2(0, 400));
}

TEST_F(ListViewTest, RemovingAllItemsPutsTheNextLayoutAtTheStart) {
    for (ScrollView::Direction direction : {ScrollView::Direction::VERTICAL, ScrollView::Direction::HORIZONTAL}) {
        const bool vertical = direction == ScrollView::Direction::VERTICAL;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        list->removeAllItems();
        list->setDirection(direction);
        // Each row fills the view, so the content is 2000 high or 1500 wide and there is room to
        // scroll in both directions.
        for (int i = 0; i < 5; ++i) list->pushBackCustomItem(row(300, 400));
        if (vertical) {
            list->jumpToBottom();
        } else {
            list->jumpToRight();
        }
        // A vertical list starts with its top shown, at 400 - 2000 = -1600; a horizontal one
        // starts at its left edge, at 0.
        const Vec2 start = vertical ? Vec2(0, -1600) : Vec2(0, 0);
        EXPECT_NE(list->getInnerContainerPosition(), start);
        // Without removing, a rebuilt list of the same size stays where it was scrolled.
        list->removeLastItem();
        list->pushBackCustomItem(row(300, 400));
        frames.step();
        EXPECT_NE(list->getInnerContainerPosition(), start);

        // The new rows have the same sizes as the old ones, so the content size cannot tell the
        // two cases apart; emptying the list is what sends it back to the start.
        list->removeAllItems();
        for (int i = 0; i < 5; ++i) list->pushBackCustomItem(row(300, 400));
        frames.step();
        EXPECT_EQ(list->getInnerContainerPosition(), start);
    }
}

TEST_F(ListViewTest, InsertRemoveAndItemsThatLeaveAnotherWay) {
    Layout* a = row(10, 10);
    Layout* b = row(10, 10);
    Layout* c = row(10, 10);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    // A null item is ignored and takes up no index.
    list->insertCustomItem(nullptr, 0);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{a, b, c}));
    EXPECT_EQ(list->getIndex(c), 2);

    list->removeItem(0);
    // Two items are left at this point, so index 5 is out of range and nothing is removed.
    list->removeItem(5);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{b, c}));
    // The list is not told through its own methods here, yet its items and indexes must follow.
    b->removeFromParent();  // straight from the container
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{c}));
    EXPECT_EQ(list->getIndex(b), -1);
    // Appending after such a removal: the new row is last, the removed one is gone.
    Layout* e = row(10, 10);
    // The items go from {c} to {c, b}, then {b}, then {b, e}. An index kept from before the
    // removal would put the new row in the wrong place or make removeItem(1) miss it.
    list->pushBackCustomItem(b);
    c->removeFromParent();
    list->pushBackCustomItem(e);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{b, e}));
    EXPECT_EQ(list->getIndex(e), 1);
    list->removeItem(1);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{b}));

    // A widget added as a child is an item.
    Layout* d = row(10, 10);
    list->addChild(d);
    EXPECT_EQ(list->getItem(1), d);
    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());
    // Runs the pending layout on a list that has just been emptied.
    frames.step();
}

TEST_F(ListViewTest, DraggingTheListOverARowDoesNotClickIt) {
    PictureFiles pictures;
    pictures.add("ui/row.png", 300, 100);
    std::vector<std::string> log;
    for (int i = 0; i < 6; ++i) {
        auto* b = engine::ui::Button::create("ui/row.png");
        b->setSwallowTouches(false);  // rows let the list hear the touch
        b->addTouchEventListener([&log, i](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) log.push_back("ended" + std::to_string(i));
            if (type == Widget::TouchEventType::CANCELED) log.push_back("canceled" + std::to_string(i));
        });
        b->addClickEventListener([&log, i](engine::Ref*) { log.push_back("click" + std::to_string(i)); });
        list->pushBackCustomItem(b);
    }
    list->forceDoLayout();  // row 0 fills y 300..400 on the screen

    touches.tap(Vec2(150, 350));
    // A tap raises the touch event first and the click after it.
    EXPECT_EQ(log, (std::vector<std::string>{"ended0", "click0"}));

    log.clear();
    touches.down(0, Vec2(150, 350));
    touches.move(0, Vec2(150, 360));
    touches.move(0, Vec2(150, 390));
    touches.up(0, Vec2(150, 390));
    // Six rows of 100 start at 400 - 600 = -200, and the finger moved up by 350 to 390, so the
    // content follows by 40.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -160));
    // Once the list takes over the drag, the row gets CANCELED in place of ENDED, even though the
    // finger is still inside the row when it lifts.
    EXPECT_EQ(log, (std::vector<std::string>{"canceled0"}));

    // A small wobble is still a tap; row 1 now fills y 240..340.
    log.clear();
    touches.down(0, Vec2(150, 300));
    touches.move(0, Vec2(150, 305));
    touches.up(0, Vec2(150, 305));
    EXPECT_EQ(log, (std::vector<std::string>{"ended1", "click1"}));
}

TEST_F(ListViewTest, ADisabledListTakesNoTouchesOnItsRows) {
    PictureFiles pictures;
    pictures.add("ui/row.png", 300, 100);
    auto* b = engine::ui::Button::create("ui/row.png");
    int clicks = 0;
    b->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    list->pushBackCustomItem(b);
    // A single 100 high row stays at the top of the 400 high view, filling y 300..400, so both
    // taps land on it.
    list->forceDoLayout();
    // The button itself stays enabled; its disabled parent is what blocks the tap, and enabling
    // the parent again is enough to let the same tap through.
    list->setEnabled(false);
    touches.tap(Vec2(150, 350));
    EXPECT_EQ(clicks, 0);
    list->setEnabled(true);
    touches.tap(Vec2(150, 350));
    EXPECT_EQ(clicks, 1);
}
