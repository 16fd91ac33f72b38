/*
 * Checks the drop-down widgets that sit in a block's parameter slots. Blocks come from the
 * fixture's block() call, widget() picks a named child and casts it, and the tests then call the
 * onClick handlers directly and read back the button's title and tag or the actor's colour index.
 * Two tests need no block: one assembles a widget by hand to run its click callback, and one looks
 * up the device colour table. The layout loader is shared between builds, so one test resets it on
 * purpose between two of them.
 */
#include <gtest/gtest.h>

#include "../ProgrammingFixture.h"
#include "core/CommonManager.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/workspace/DeviceColorTable.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/ElementDropListReader.h"

namespace {

class DropListTest : public ProgrammingFixture {
protected:
    // The cast yields null for a node of another type, so a non-null result shows that the layout
    // reader made a real drop-down and not a plain node.
    static ElementDropList* widget(ElementUnit* b, const char* name) {
        return dynamic_cast<ElementDropList*>(b->getSceneRoot()->getChildByName(name));
    }
    static std::string text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }
};

TEST_F(DropListTest, EveryBuildRegistersTheReaderSoParameterNodesAreWidgets) {
    ElementNormal* first = block(ELEMENT_MOTOR_SPEED);
    ASSERT_NE(widget(first, "vacancy_input"), nullptr);
    ASSERT_NE(widget(first, "FileNode_Color"), nullptr);
    EXPECT_EQ(widget(first, "vacancy_input")->getElement(), first);
    // A loader that has forgotten its readers, and a purged reader, are set up again by the build.
    engine::LayoutLoader::getInstance()->reset();
    ElementDropListReader::purge();
    ElementNormal* second = block(ELEMENT_COMPARE);
    EXPECT_NE(widget(second, "FileNode_list"), nullptr);
    EXPECT_TRUE(engine::LayoutLoader::getInstance()->hasReader("ElementDropListReader"));
    // The first block was built before the reset. Its widget must still hold its button, so a
    // reset may affect later builds but not blocks already on hand.
    EXPECT_NE(widget(first, "vacancy_input")->getButton(), nullptr);
}

TEST_F(DropListTest, WidgetsOfEveryKind) {
    struct Expect {
        eElementIndex kind;
        // Names left out of an initialiser are null: kind 2 lists one name, so its other two
        // entries are null and the loop skips them.
        const char* names[3];
    };
    for (const Expect& e : {Expect{1, {"vacancy_input", "FileNode_Color"}}, Expect{2, {"vacancy_input"}},
                            Expect{3, {"vacancy_input"}}, Expect{4, {"FileNode_1"}}, Expect{5, {"FileNode_2"}},
                            Expect{9, {"FileNode_list"}}, Expect{10, {"FileNode_list"}}, Expect{11, {"FileNode_1"}},
                            Expect{12, {"FileNode_2"}}, Expect{13, {"FileNode_2", "FileNode_3"}},
                            Expect{15, {"FileNode_2"}}, Expect{16, {"FileNode_1"}}, Expect{18, {"FileNode_1"}},
                            Expect{21, {"FileNode_1"}}}) {
        ElementNormal* b = block(e.kind);
        for (const char* name : e.names) {
            if (!name) continue;
            ElementDropList* w = widget(b, name);
            ASSERT_NE(w, nullptr) << e.kind << " " << name;
            EXPECT_NE(w->getButton(), nullptr) << e.kind << " " << name;
        }
    }
}

TEST_F(DropListTest, ADirectionWritesItsTagAndText) {
    ElementNormal* hat = block(ELEMENT_WHEN_TILTED);
    ElementDropList* w = widget(hat, "FileNode_2");
    w->onClickEquipmentStateItem(2);
    EXPECT_EQ(w->getButton()->getTag(), 2);
    EXPECT_EQ(w->getButton()->getTitleText(), text("equipmentDirection2"));
    // Without this, a missing string entry could make the comparison above pass with two empty
    // texts.
    ASSERT_FALSE(text("equipmentDirection2").empty());
}

TEST_F(DropListTest, AnOperatorRowWritesItsTextAndRowNumber) {
    ElementNormal* compare = block(ELEMENT_COMPARE);
    ElementDropList* w = widget(compare, "FileNode_list");
    engine::Label* row = engine::Label::create();
    row->setString(">=");
    row->setTag(2);
    // The handler accepts rows of different node classes: first a Label, then a ui Text, with
    // title and tag taken from either.
    w->onClickOperatorsItem(row);
    EXPECT_EQ(w->getButton()->getTitleText(), ">=");
    EXPECT_EQ(w->getButton()->getTag(), 2);
    engine::ui::Text* textRow = engine::ui::Text::create("%", "", 20);
    textRow->setTag(4);
    w->onClickOperatorsItem(textRow);
    EXPECT_EQ(w->getButton()->getTitleText(), "%");
    EXPECT_EQ(w->getButton()->getTag(), 4);
}

TEST_F(DropListTest, ColoursAndSoundsGoToTheActor) {
    ElementNormal* motor = block(ELEMENT_MOTOR_SPEED);
    ElementDropList* colour = widget(motor, "FileNode_Color");
    engine::ui::Button* swatch = engine::ui::Button::create();
    swatch->setTag(5);
    colour->onClickColorItem(swatch);
    EXPECT_EQ(motor->getActor()->getColorIndex(), 5);
    EXPECT_EQ(colour->getButton()->getColor(), DeviceColorTable::getColor(5));

    ElementNormal* sound = block(ELEMENT_PLAY_SOUND);
    ElementDropList* name = widget(sound, "FileNode_2");
    engine::ui::Button* item = engine::ui::Button::create();
    item->setTag(20);
    name->onClickMusicItem(item);
    // A sound block keeps its sound number in the same actor field that a motor block uses for its
    // colour, so tag 20 is read back through getColorIndex.
    EXPECT_EQ(sound->getActor()->getColorIndex(), 20);
    EXPECT_EQ(name->getButton()->getTitleText(), text("MusicName20"));
}

TEST_F(DropListTest, TextWriteBacks) {
    ElementNormal* variable = block(ELEMENT_VARIABLE);
    ElementDropList* w = widget(variable, "FileNode_1");
    w->onClickVariableItem(1700000000, "speed");
    EXPECT_EQ(w->getButton()->getTitleText(), "speed");
    // The first argument ends up as the button's tag. 1700000000 still fits a signed 32-bit int,
    // whose top is 2147483647.
    EXPECT_EQ(w->getButton()->getTag(), 1700000000);
    EXPECT_EQ(w->getActorStr(), "speed");
    w->onClickVolumeItem("60");
    EXPECT_EQ(w->getButton()->getTitleText(), "60");
    w->onClickKeyboardItem("-12");
    EXPECT_EQ(w->getButton()->getTitleText(), "-12");
    w->onClickVoiceEditorItem(2);
    EXPECT_EQ(w->getButton()->getTitleText(), "前进");
    EXPECT_EQ(w->getButton()->getTag(), 2);
    EXPECT_FALSE(w->getIsTouch());
    w->setIsTouch(true);
    EXPECT_TRUE(w->getIsTouch());
}

TEST_F(DropListTest, AListItemIsTakenAndTheListHides) {
    // Nothing but addChild ties the button and the list to this widget, so the click handler has
    // to find both among its children.
    ElementDropList* w = ElementDropList::create();
    engine::ui::Button* button = engine::ui::Button::create();
    button->setName("Button_1");
    w->addChild(button);
    engine::Node* list = engine::Node::create();
    list->setName("ListView_1");
    w->addChild(list);
    engine::ui::Button* item = engine::ui::Button::create();
    item->setTitleText("Variable C");
    item->setTag(2);
    auto click = w->clickCallbackFor("onClickItem");
    ASSERT_TRUE(click);
    click(item);
    EXPECT_EQ(button->getTitleText(), "Variable C");
    EXPECT_EQ(button->getTag(), 2);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w->getActorStr(), "Variable C");
    // A name resolves either as a click or as a touch callback: onClickColor is a touch handler,
    // onClickItem a click handler, and the wrong lookup gives an empty callback.
    EXPECT_FALSE(w->clickCallbackFor("onClickColor"));
    EXPECT_TRUE(w->touchCallbackFor("onClickColor"));
    EXPECT_FALSE(w->touchCallbackFor("onClickItem"));
    // A widget outside a block has no actor to write to.
    w->onClickColorItem(item);
    w->onClickMusicItem(item);
    EXPECT_EQ(w->getElement(), nullptr);
}

TEST(DeviceColorTable, FourteenColoursByIndex) {
    EXPECT_EQ(DeviceColorTable::getColor(0), engine::Color3B(253, 201, 30));
    // Indices 0 and 1 share a colour, so a colour cannot be turned back into a single index.
    EXPECT_EQ(DeviceColorTable::getColor(1), DeviceColorTable::getColor(0));
    EXPECT_EQ(DeviceColorTable::getColor(7), engine::Color3B(54, 110, 213));
    EXPECT_EQ(DeviceColorTable::getColor(13), engine::Color3B(163, 125, 104));
    for (int i : {-1, 14, 255}) EXPECT_FALSE(DeviceColorTable::hasColor(i));
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(DeviceColorTable::hasColor(i));
}

}  // namespace
