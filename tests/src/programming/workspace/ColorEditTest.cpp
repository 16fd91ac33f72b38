/*
 * Checks the colour chooser opened from a motor block, which offers the colours of the known
 * modules. Tests first set the device list, then open the chooser by tapping the block's colour
 * widget, since the swatches follow from that list. Choosing a swatch colours the block at once
 * and leaves the chooser open until a touch outside it. Sounds are read through a log that empties
 * on reading, so an extra read before a step discards what came earlier.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/workspace/ColorEdit.h"
#include "programming/workspace/DeviceColorTable.h"

namespace {

class ColorEditTest : public EditorFixture {
protected:
    // Replaces the whole device list with one module per colour, numbered from 1.
    void modules(std::initializer_list<int> colours) {
        std::vector<DeviceInfo> list;
        int id = 1;
        for (int c : colours) list.push_back(DeviceInfo{"", id++, c, 0, 17091, {}});
        CommonManager::getInstance()->setDeviceList(list);
    }
    // Taps the colour widget and lets one frame pass before looking the chooser up; the result is
    // null if it did not open.
    ColorEdit* open(ElementUnit* motor) {
        tap(widget(motor, "FileNode_Color"));
        frames_.step();
        return editor<ColorEdit>("ui_pro_color");
    }
};

TEST_F(ColorEditTest, ColoursOfTheModulesSortedOnceEachWithinTheTable) {
    struct Case {
        std::vector<int> modules;
        std::vector<int> offered;
    };
    // Colours 0 to 13 are in the table, so 14, -1 and 99 fall out while 0 stays. A colour shared
    // by two modules, as 7 is here, is offered once.
    for (const Case& c : {Case{{7, 3, 7, 12}, {3, 7, 12}}, Case{{14, -1, 0, 13}, {0, 13}}, Case{{}, {}},
                          Case{{99}, {}}}) {
        std::vector<DeviceInfo> list;
        for (int colour : c.modules) list.push_back(DeviceInfo{"", 1, colour, 0, 17091, {}});
        EXPECT_EQ(ColorEdit::offeredColors(list), c.offered);
    }
}

TEST_F(ColorEditTest, FourSwatchesAPage) {
    modules({9, 2, 5, 11, 4});
    ColorEdit* edit = open(onCanvas(ELEMENT_MOTOR_SPEED));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->getPageView()->getItemCount(), 2u);
    // Each swatch has two buttons, listed one after the other: swatch n owns 2n and 2n + 1, so
    // five colours give ten.
    ASSERT_EQ(edit->getSwatchButtons().size(), 10u);
    const std::vector<int> order = {2, 4, 5, 9, 11};
    for (size_t n = 0; n < order.size(); ++n) EXPECT_EQ(edit->getSwatchButtons()[2 * n]->getTag(), order[n]);
    // The fifth alone on the second page, where the first of a page goes.
    engine::Node* first = edit->getSwatchButtons()[0]->getParent();
    engine::Node* fifth = edit->getSwatchButtons()[8]->getParent();
    EXPECT_EQ(fifth->getParent(), edit->getPageView()->getItem(1));
    EXPECT_EQ(fifth->getPosition(), first->getPosition());
    const float width = edit->getSwatchButtons()[0]->getContentSize().width;
    const float pageWidth = edit->getPageView()->getContentSize().width;
    // Button 6 belongs to the fourth swatch. Swatches start at 13% of the page width and step by
    // 1.28 button widths: with a page of 1000 and a button of 100 that is 130 + 384 = 514.
    EXPECT_FLOAT_EQ(edit->getSwatchButtons()[6]->getParent()->getPositionX(), pageWidth * 0.13f + 3 * 1.28f * width);
    // Each swatch shows its colour and name.
    auto* plate = edit->getSwatchButtons()[1];
    EXPECT_EQ(plate->getColor(), DeviceColorTable::getColor(2));
    EXPECT_EQ(plate->getTitleText(), text("ColorName2"));
    EXPECT_EQ(first->getChildByName("Image_1")->getColor(), DeviceColorTable::getColor(2));
}

TEST_F(ColorEditTest, ASwatchMarksItselfAndColoursTheBlockAndTheChooserStaysOpen) {
    modules({3, 7});
    ElementNormal* motor = onCanvas(ELEMENT_MOTOR_SPEED);
    ColorEdit* edit = open(motor);
    ASSERT_NE(edit, nullptr);
    // Drops the sounds made while opening, so that only the choice is heard below.
    sounds();
    touch(edit->getSwatchButtons()[2]);  // colour 7, a real touch: the page view behind takes it too
    EXPECT_EQ(motor->getActor()->getColorIndex(), 7);
    EXPECT_EQ(widget(motor, "FileNode_Color")->getButton()->getColor(), DeviceColorTable::getColor(7));
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_SELECT});
    EXPECT_NE(editor("ui_pro_color"), nullptr);
    const auto& buttons = edit->getSwatchButtons();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[1]->isEnabled());
    // Both buttons of the chosen swatch are disabled as its mark, while the other swatch stays
    // available.
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_FALSE(buttons[3]->isEnabled());
    // The second button of a swatch chooses it just as the first does, and the swatch chosen
    // before is enabled again.
    edit->onClickColorItem(buttons[1]);
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_TRUE(buttons[2]->isEnabled());
    EXPECT_EQ(motor->getActor()->getColorIndex(), 3);
    sounds();
    // A touch ending on the dimmed area closes it.
    touches().tap(engine::Vec2(20, 20));
    EXPECT_EQ(editor("ui_pro_color"), nullptr);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_CLOSE});
}

TEST_F(ColorEditTest, NoModuleColourGivesNoPageAndItStillCloses) {
    modules({-1, 14});
    ColorEdit* edit = open(onCanvas(ELEMENT_MOTOR_SPEED));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getPageView()->getItemCount(), 0u);
    // Called directly with null touch and event, so closing must not depend on either.
    edit->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(editor("ui_pro_color"), nullptr);
}

TEST_F(ColorEditTest, PageButtonsTurnWithinThePages) {
    // Six colours fill one page of four and leave two for a second, which gives page indexes 0 and
    // 1.
    modules({0, 2, 3, 4, 5, 6});
    ColorEdit* edit = open(onCanvas(ELEMENT_MOTOR_SPEED));
    engine::Node* root = edit->getChildByName("ui_pro_color");
    auto* next = root->getChildByName<engine::ui::Button>("Button_3");
    auto* previous = root->getChildByName<engine::ui::Button>("Button_2");
    sounds();
    // Already on the first page: the press still sounds but the index stays 0.
    touch(previous);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_KEY_PRESS});
    // Half a second of frames lets a page turn finish before the index is read.
    frames_.stepSeconds(0.5f);
    EXPECT_EQ(edit->getPageView()->getCurrentPageIndex(), 0);
    touch(next);
    frames_.stepSeconds(0.5f);
    EXPECT_EQ(edit->getPageView()->getCurrentPageIndex(), 1);
    touch(next);
    frames_.stepSeconds(0.5f);
    EXPECT_EQ(edit->getPageView()->getCurrentPageIndex(), 1);
    // Both presses of the next button sound, including the one on the last page that turns
    // nothing.
    EXPECT_EQ(sounds(), (std::vector<int>{VOICE_KEY_PRESS, VOICE_KEY_PRESS}));
}

}  // namespace
