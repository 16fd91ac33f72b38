/*
 * Drives check boxes and radio buttons with injected taps and compares their state with the events
 * they send. A tap that changes something is reported, while setting the state from code is
 * silent, so the tests count events to tell the two apart. The fixture has the picture files and a
 * running scene in place before a widget is created or tapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFiles.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"
#include "support/TouchInjector.h"

using engine::Vec2;
using engine::ui::CheckBox;
using engine::ui::RadioButton;
using engine::ui::RadioButtonGroup;

namespace {

class CheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.add("ui/box.png", 60, 60);
        pictures.add("ui/tick.png", 40, 40);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    PictureFiles pictures;
    engine::Scene* scene = nullptr;
    testing_support::TouchInjector touches;
};

}  // namespace

TEST_F(CheckBoxTest, ATapTicksAndUnticks) {
    CheckBox* box = CheckBox::create("ui/box.png", "ui/tick.png");
    box->setPosition(300, 300);
    scene->addChild(box);
    std::vector<std::string> log;
    box->addEventListener([&log](engine::Ref*, CheckBox::EventType type) {
        log.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    EXPECT_EQ(box->getContentSize(), engine::Size(60, 60));

    touches.tap(Vec2(300, 300));
    EXPECT_TRUE(box->isSelected());
    touches.tap(Vec2(300, 300));
    touches.tap(Vec2(400, 300));  // beside it
    EXPECT_EQ(log, (std::vector<std::string>{"selected", "unselected"}));

    box->setSelected(true);  // silent
    EXPECT_EQ(log.size(), 2u);
    box->setEnabled(false);
    touches.tap(Vec2(300, 300));
    // Still ticked from setSelected(): the disabled box ignores the tap and sends nothing.
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CheckBoxTest, RadioGroupKeepsOneSelected) {
    RadioButtonGroup* group = RadioButtonGroup::create();
    scene->addChild(group);
    std::vector<int> changes;
    group->addEventListener(
        [&changes](RadioButton*, int index, RadioButtonGroup::EventType) { changes.push_back(index); });
    RadioButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = RadioButton::create("ui/box.png", "ui/tick.png");
        // Positions are 100 apart and the pictures 60 wide, so the buttons do not overlap and a
        // tap reaches one of them.
        buttons[i]->setPosition(100.0f + 100.0f * i, 100);
        scene->addChild(buttons[i]);
        group->addRadioButton(buttons[i]);
    }
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);  // the first one added

    touches.tap(Vec2(300, 100));
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    EXPECT_FALSE(buttons[0]->isSelected());
    touches.tap(Vec2(300, 100));  // already on: stays on
    EXPECT_TRUE(buttons[2]->isSelected());
    // One entry only: neither the automatic choice of the first button nor the second tap on a
    // selected one sends an event.
    EXPECT_EQ(changes, (std::vector<int>{2}));

    group->setSelectedButton(1);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(changes.size(), 1u);

    buttons[1]->removeFromParent();  // the pool still holds it until the frame ends
    // Taking out the selected button must not leave the group without a choice: with two left, the
    // selection goes to index 0.
    group->removeRadioButton(buttons[1]);
    EXPECT_EQ(group->getNumberOfRadioButtons(), 2);
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
}
