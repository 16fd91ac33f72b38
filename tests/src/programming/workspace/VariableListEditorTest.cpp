/*
 * Tests the editor that lists, adds, renames and deletes named entries, in its two forms:
 * variables and voice phrases. A tap on a block's drop list opens it and a second tap closes it.
 * Rows show the built-in entries first and the user's after them, taken from the ProgrammingData
 * table, which is also written to a JSON file. The tests call the row handlers with the row's own
 * buttons, then compare the rows, the table, the file and the block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "EditorFixture.h"
#include "engine/base/Random.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "net/RequestClock.h"
#include "programming/workspace/VariableEdit.h"
#include "programming/workspace/VoiceEditorLayer.h"

namespace {

class EntryEditorTest : public EditorFixture {
protected:
    // New entries take the current second as their ID, so a fixed clock gives the first one
    // 1700000000.
    void SetUp() override {
        EditorFixture::SetUp();
        RequestClock::fix(1700000000);
    }
    void TearDown() override {
        RequestClock::reset();
        EditorFixture::TearDown();
    }
    // The editor of one type, opened on a block that uses it.
    VariableListEditor* open(bool voice) {
        block_ = onCanvas(voice ? ELEMENT_WHEN_VOICE : ELEMENT_VARIABLE);
        widget_ = widget(block_, "FileNode_1");
        tap(widget_);
        // Reading the sounds also empties the record, so a later check does not see those made by
        // opening.
        sounds();
        return editor<VariableListEditor>(voice ? "proVoiceEditorLayer" : "ui_proVariableEdit");
    }
    // The row is an index into getRows(). With variables, 0 to 4 are built in, so 5 is the first
    // entry of the user's.
    static engine::Node* node(VariableListEditor* e, size_t row) {
        return e->getRows()[row]->getChildByName("VariableNode");
    }
    static engine::Node* child(VariableListEditor* e, size_t row, const char* name) {
        return node(e, row)->getChildByName(name);
    }
    static engine::Node* own(VariableListEditor* e, const char* name) {
        return e->getChildByName("ui_proVariableLayer")->getChildByName(name);
    }
    static std::vector<std::string> rowNames(VariableListEditor* e) {
        std::vector<std::string> names;
        for (size_t i = 0; i < e->getRows().size(); ++i) {
            names.push_back(static_cast<engine::ui::TextField*>(child(e, i, "TextField_1"))->getString());
        }
        return names;
    }
    // Adds through the add button, the typed name and "Button_3".
    void add(VariableListEditor* e, const std::string& name) {
        // The order matters: entering the adding mode empties the name field, so the name has to
        // be set after it.
        e->onClickAddItem(nullptr);
        e->getNameField()->setString(name);
        e->onClickConfirmAdd(nullptr);
    }
    std::string file() const { return readFile(ProgrammingData::variableFilePath()); }

    ElementNormal* block_ = nullptr;
    // The drop list that opened the editor. Tapping it again closes the editor, and picked entries
    // show on its button.
    ElementDropList* widget_ = nullptr;
};

// What sets the two editors apart, and nothing else.
TEST_F(EntryEditorTest, TheTwoEditorsDifferOnlyByTheirTable) {
    // What one form should look like: its layout, the name shown on opening, the placeholders and
    // the built-in rows in order.
    struct Case {
        bool voice;
        const char* layout;
        std::string opening;
        std::string topPlaceholder;
        std::string rowPlaceholder;
        std::vector<std::string> builtIns;
    };
    const Case cases[] = {
        {false, "csb/programming/proVariableLayer.csb", text("variables") + "A", text("variableName"), text("variables"),
         {text("variables") + "A", text("variables") + "B", text("variables") + "C", text("variables") + "D",
          text("variables") + "E"}},
        {true, "csb/programming/proVoiceEditorLayer.csb", text("voiceContent0"), "", "",
         {text("voiceContent0"), text("voiceContent1"), text("voiceContent2"), text("voiceContent3")}},
    };
    ProgrammingData::getInstance()->addVariable({1690000000, 0, "Speed", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        VariableListEditor* e = open(c.voice);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->getSetup().layout, c.layout);
        EXPECT_NE(e->getChildByName("ui_proVariableLayer"), nullptr);
        EXPECT_EQ(e->getNameField()->getString(), c.opening);
        EXPECT_EQ(e->getNameField()->getPlaceHolder(), c.topPlaceholder);
        std::vector<std::string> names = rowNames(e);
        // Cuts off the user's rows, such as "Speed". A list that is too short is filled up with
        // empty names and so fails the comparison.
        names.resize(c.builtIns.size());
        EXPECT_EQ(names, c.builtIns);
        EXPECT_EQ(static_cast<engine::ui::TextField*>(child(e, 0, "TextField_1"))->getPlaceHolder(), c.rowPlaceholder);
        // A name of the other type is free; one of its own is not.
        const std::string other = c.voice ? "Speed" : "forward";
        EXPECT_TRUE(e->addCustomVar(other));
        // Refused because the line before has just stored the same name under the same type.
        EXPECT_FALSE(e->addCustomVar(other));
        EXPECT_EQ(ProgrammingData::getInstance()->getVariableData().back().variableType, c.voice ? 1 : 0);
        tap(widget_);
    }
}

TEST_F(EntryEditorTest, BuiltInsFlipInAQuarterSecondApartAndOthersSwayAtOnce) {
    ProgrammingData::getInstance()->addVariable({1690000000, 0, "mine", 0});
    // The pause in the sway is random; a fixed seed makes each run the same.
    engine::Random::getInstance()->seed(7);
    VariableListEditor* e = open(false);
    ASSERT_EQ(e->getRows().size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(child(e, i, "Button_2")->isVisible()) << i;
        EXPECT_FALSE(child(e, i, "Button_2_0")->isVisible()) << i;
    }
    EXPECT_TRUE(child(e, 5, "Button_2")->isVisible());
    EXPECT_TRUE(child(e, 5, "Button_2_0")->isVisible());
    EXPECT_FALSE(child(e, 5, "Button_1_0")->isVisible());
    // The built-in rows are the ones that flip in; not standing at -180 shows that the user's row
    // has skipped the flip.
    EXPECT_NE(node(e, 5)->getRotation3D(), engine::Vec3(-180, 0, 0));
    EXPECT_GT(node(e, 5)->getNumberOfRunningActions(), 0u);
    // Row i shows (id x 0.25 - 0.1) s after opening (row 0 at once) and is turned back 0.25 s later.
    frames_.step();
    EXPECT_TRUE(node(e, 0)->isVisible());
    EXPECT_FALSE(node(e, 1)->isVisible());
    // Row 1 is due at 1 x 0.25 - 0.1 = 0.15 s, row 2 at 0.40 s, row 3 at 0.65 s and row 4 at 0.90
    // s.
    frames_.stepSeconds(0.15f);  // 0.16 s
    EXPECT_TRUE(node(e, 1)->isVisible());
    EXPECT_FALSE(node(e, 2)->isVisible());
    frames_.stepSeconds(0.25f);  // 0.41 s
    EXPECT_TRUE(node(e, 2)->isVisible());
    EXPECT_FALSE(node(e, 3)->isVisible());
    frames_.stepSeconds(0.6f);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(node(e, i)->isVisible()) << i;
    // The list takes drags once they are all in.
    EXPECT_FALSE(e->getListView()->isEnabled());
    frames_.stepSeconds(0.3f);
    EXPECT_TRUE(e->getListView()->isEnabled());
}

TEST_F(EntryEditorTest, TheSwayPauseIsDrawnFromTheSharedSource) {
    for (uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        // Drops the table and its file, so each seed starts with one user entry instead of piling
        // up more of them.
        ProgrammingData::destroyInstance();
        std::filesystem::remove(ProgrammingData::variableFilePath());
        ProgrammingData::getInstance()->addVariable({1690000000, 0, "mine", 0});
        engine::Random::getInstance()->seed(seed);
        // The user's row draws first, when the list is filled.
        const int pause = engine::Random(seed).randomInt(0, 50);
        VariableListEditor* e = open(false);
        engine::Node* n = node(e, 5);
        // One sway turns for 2.4 s, then rests for the pause.
        frames_.stepSeconds(2.4f + 1.0f / 64);
        int rest = 0;
        // While it rests, the row stands at an angle of 0. The limit of 384 frames lies above the
        // longest pause, 50 x 6.4 = 320, and ends the loop if the sway does not start again.
        while (std::fabs(n->getRotation3D().x) < 1e-3f && rest < 64 * 6) {
            frames_.step();
            ++rest;
        }
        // The pause is in tenths of a second, 6.4 frames each at 64 frames a second: a draw of 10
        // means 1 s or 64 frames. Two frames are allowed for rounding at the ends.
        EXPECT_NEAR(rest, pause * 6.4, 2.0) << pause;
        tap(widget_);
    }
}

TEST_F(EntryEditorTest, AddingRenamingAndDeletingKeepTheFileAsTheTable) {
    VariableListEditor* e = open(false);
    add(e, "speed");
    EXPECT_EQ(file(), "{\"RootArray\":[{\"variableID\":1700000000,\"variableName\":\"speed\",\"variableType\":0}]}");
    EXPECT_EQ(rowNames(e).back(), "speed");
    // Refused names leave the table, the file and the list alone; the field keeps the text.
    for (const std::string& refused : {std::string(), std::string("two words"), std::string("speed"),
                                       text("variables") + "A", std::string(100, 'x')}) {
        add(e, refused);
        EXPECT_EQ(e->getNameField()->getString(), refused);
    }
    EXPECT_EQ(e->getRows().size(), 6u);
    // Both types share the table: 5 variables and 4 voice phrases built in, plus "speed". That
    // also makes index 9 the first user entry further down.
    EXPECT_EQ(ProgrammingData::getInstance()->getVariableData().size(), 10u);
    // A second one within the same second takes the next id.
    add(e, "\xE9\xAB\x98");
    EXPECT_EQ(e->getRows().back()->getTag(), 1700000001);

    // A rename takes the text as typed, rule or not; blocks are not told.
    tap(widget_);
    // Closing and opening again builds the rows anew from the table, so the editor has to be
    // looked up again.
    tap(widget_);
    e = editor<VariableListEditor>("ui_proVariableEdit");
    e->onClickItem(child(e, 5, "Button_1"));
    EXPECT_EQ(widget_->getButton()->getTitleText(), "speed");
    EXPECT_EQ(widget_->getButton()->getTag(), 1700000000);
    e->onClickEditItem(child(e, 5, "Button_2"));
    EXPECT_TRUE(e->getInputState());
    auto* field = static_cast<engine::ui::TextField*>(child(e, 5, "TextField_1"));
    EXPECT_TRUE(field->isEnabled());
    field->setString("two words");
    e->onClickOkItem(child(e, 5, "Button_1_0"));
    EXPECT_FALSE(e->getInputState());
    EXPECT_EQ(widget_->getButton()->getTitleText(), "speed");
    // The next getInstance() reads the file, so this shows that the rename was stored and not just
    // held in memory.
    ProgrammingData::destroyInstance();
    EXPECT_EQ(ProgrammingData::getInstance()->getVariableData()[9].variableName, "two words");

    // Deleting slides the row out and drops the entry; the block keeps what it showed.
    e->onClickDeleteItem(child(e, 5, "Button_2_0"));
    // The row leaves getRows() and the file at once, while the list view keeps its item until the
    // slide is over: 7 items now, 6 after 0.35 s.
    EXPECT_EQ(e->getRows().size(), 6u);
    EXPECT_EQ(file(), "{\"RootArray\":[{\"variableID\":1700000001,\"variableName\":\"\xE9\xAB\x98\",\"variableType\":0}]}");
    EXPECT_EQ(e->getListView()->getItemCount(), 7u);
    frames_.stepSeconds(0.35f);
    EXPECT_EQ(e->getListView()->getItemCount(), 6u);
    // The block still carries the ID of the deleted entry.
    EXPECT_EQ(widget_->getButton()->getTag(), 1700000000);
}

TEST_F(EntryEditorTest, WhileARowIsRenamedOtherRowActionsAreIgnored) {
    ProgrammingData::getInstance()->addVariable({1690000000, 0, "one", 0});
    ProgrammingData::getInstance()->addVariable({1690000001, 0, "two", 0});
    VariableListEditor* e = open(false);
    e->onClickEditItem(child(e, 5, "Button_2"));
    EXPECT_FALSE(child(e, 5, "Button_2_0")->isVisible());
    EXPECT_TRUE(child(e, 5, "Button_1_0")->isVisible());
    // Row 5 is being renamed, so picking, renaming and deleting on row 6 must all do nothing.
    e->onClickItem(child(e, 6, "Button_1"));
    e->onClickEditItem(child(e, 6, "Button_2"));
    e->onClickDeleteItem(child(e, 6, "Button_2_0"));
    EXPECT_EQ(e->getRows().size(), 7u);
    EXPECT_NE(widget_->getButton()->getTitleText(), "two");
    EXPECT_FALSE(child(e, 6, "Button_1_0")->isVisible());
    // The add and close buttons still work.
    EXPECT_TRUE(static_cast<engine::ui::Widget*>(own(e, "Button_1"))->isEnabled());
    e->onClickOkItem(child(e, 5, "Button_1_0"));
    // The same pick that was ignored above works once OK has ended the rename.
    e->onClickItem(child(e, 6, "Button_1"));
    EXPECT_EQ(widget_->getButton()->getTitleText(), "two");
}

TEST_F(EntryEditorTest, AddingModeHidesTheListAndMovesTheConfirmButtonUp) {
    VariableListEditor* e = open(false);
    engine::Node* confirm = own(e, "Button_3");
    engine::Node* panel = own(e, "Image_2_0");
    // Kept from before the change, since the checks are relative: the button goes up by 600 and
    // the panel loses the same 600 in height.
    const float y = confirm->getPositionY();
    const float height = panel->getContentSize().height;
    EXPECT_FALSE(confirm->isVisible());
    e->onClickAddItem(nullptr);
    EXPECT_EQ(sounds(), std::vector<int>{VOICE_KEY_PRESS});
    EXPECT_FALSE(own(e, "Button_1")->isVisible());
    EXPECT_FALSE(own(e, "Button_2")->isVisible());
    EXPECT_TRUE(confirm->isVisible());
    EXPECT_FALSE(e->getListView()->isVisible());
    EXPECT_TRUE(e->getNameField()->isEnabled());
    EXPECT_EQ(e->getNameField()->getString(), "");
    frames_.stepSeconds(0.16f);
    EXPECT_FLOAT_EQ(confirm->getPositionY(), y + 600);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, height - 600);
    // The name is empty, so nothing is added, yet the editor still goes back to the list, without
    // a sound.
    e->onClickConfirmAdd(nullptr);
    EXPECT_TRUE(sounds().empty());
    frames_.step(2);
    EXPECT_FLOAT_EQ(confirm->getPositionY(), y);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, height);
    EXPECT_TRUE(e->getListView()->isVisible());
    EXPECT_FALSE(e->getNameField()->isEnabled());
}

TEST(EntryIds, TheCurrentSecondOrTheNextFreeOne) {
    // Both types count as taken: from 100 the search passes 100 (type 1) and 101 (type 0) and
    // gives 102. A time of 2 gives 5 although 2 is not in the table, and one beyond the 32-bit
    // range, 1L << 40, falls back to 5 as well.
    const std::vector<VariableData> table = {{0, 0, "", 0}, {100, 0, "", 1}, {101, 0, "", 0}, {2147483647, 0, "", 0}};
    EXPECT_EQ(VariableListEditor::newEntryId(table, 99), 99);
    EXPECT_EQ(VariableListEditor::newEntryId(table, 100), 102);
    EXPECT_EQ(VariableListEditor::newEntryId(table, 2), 5);
    EXPECT_EQ(VariableListEditor::newEntryId(table, 1L << 40), 5);
}

}  // namespace
