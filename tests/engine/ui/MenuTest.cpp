/*
 * Checks how a Menu passes a touch to its items and how a toggle item moves through its choices.
 * The fixture writes pictures of different sizes and starts a scene; each test adds one menu to it
 * and then presses, moves and lifts an injected finger. Callbacks count or record what ran, which
 * shows both that an item fired and what state it was in at that time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemToggle.h"
#include "support/TouchInjector.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Menu;
using engine::ui::MenuItemImage;
using engine::ui::MenuItemToggle;

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.add("ui/run.png", 120, 120);
        pictures.add("ui/run_p.png", 120, 120);
        pictures.add("ui/stop.png", 100, 100);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    PictureFiles pictures;
    engine::Scene* scene = nullptr;
    testing_support::TouchInjector touches;
};

}  // namespace

TEST_F(MenuTest, ToggleStepsToTheNextItemBeforeItsCallback) {
    std::vector<unsigned int> seen;
    // The callback reads the index itself, so the recorded values show that the step has already
    // been taken when it runs.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](engine::Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        {MenuItemImage::create("ui/run.png", "ui/run_p.png"), MenuItemImage::create("ui/stop.png", "")});
    ASSERT_NE(toggle, nullptr);
    Menu* menu = Menu::create({toggle});
    // With the menu at the origin, item positions are screen positions and can be used for
    // touches.
    menu->setPosition(Vec2::ZERO);
    toggle->setPosition(500, 500);
    scene->addChild(menu);
    // The toggle takes the size of the choice it shows, here the 120 x 120 picture.
    EXPECT_EQ(toggle->getContentSize(), Size(120, 120));

    // The item is centred on 500 and reaches 60 each way, so 550 is inside it.
    touches.down(0, Vec2(550, 550));
    auto* first = static_cast<MenuItemImage*>(toggle->getSelectedItem());
    EXPECT_EQ(first->getShownImage()->getFileName(), "ui/run_p.png");  // pressed look
    touches.up(0, Vec2(550, 550));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 100));
    touches.tap(Vec2(500, 500));
    // The first release steps from 0 to 1, and the second wraps from the last choice back to 0.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0}));

    toggle->setSelectedIndex(1);  // silent
    // There are two choices, so index 9 is out of range and the selection stays at 1.
    toggle->setSelectedIndex(9);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(seen.size(), 2u);
    // Only the choice being shown is a child of the toggle.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
}

TEST_F(MenuTest, PressOnlyWhatTheFingerIsLiftedFrom) {
    int runs = 0;
    int stops = 0;
    auto* run = MenuItemImage::create("ui/run.png", "", [&runs](engine::Ref*) { ++runs; });
    auto* stop = MenuItemImage::create("ui/stop.png", "", [&stops](engine::Ref*) { ++stops; });
    Menu* menu = Menu::create({run, stop});
    menu->setPosition(Vec2::ZERO);
    run->setPosition(200, 200);   // x 140..260
    stop->setPosition(400, 200);  // x 350..450
    scene->addChild(menu);

    touches.down(0, Vec2(200, 200));
    // Sliding onto another item moves the press there, so the release runs that item and not the
    // one first touched.
    touches.move(0, Vec2(400, 200));
    touches.up(0, Vec2(400, 200));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(stops, 1);

    touches.down(0, Vec2(200, 200));
    touches.move(0, Vec2(300, 200));  // between the two
    touches.up(0, Vec2(300, 200));
    EXPECT_EQ(runs, 0);

    stop->setEnabled(false);
    touches.tap(Vec2(400, 200));
    // The first item is still enabled by itself; the disabled menu keeps the tap from it.
    menu->setEnabled(false);
    touches.tap(Vec2(200, 200));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(stops, 1);
}
