/*
 * Edits block parameters through their real editors and checks that the choices survive being
 * written and loaded again. Each case puts one block on an empty canvas, taps a widget, makes a
 * choice in the editor that opens and compares the stored members with what is expected. The block
 * is then rebuilt twice, first from the program text and then from a saved archive, and must read
 * the same each time. The canvas, the program data and the archive are shared singletons, so the
 * canvas is emptied before each build.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EditorFixture.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/BlockParameters.h"
#include "programming/workspace/ColorEdit.h"
#include "programming/workspace/EquipmentStateLayer.h"
#include "programming/workspace/KeyboardLayer.h"
#include "programming/workspace/MusicEdit.h"
#include "programming/workspace/VariableListEditor.h"
#include "programming/workspace/VolumeSelector.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "ui/ScrollSelector.h"

namespace {

// The members are public because the cases reach them through an EditedParametersTest reference
// from inside a class derived from it, where C++ refuses protected access.
class EditedParametersTest : public EditorFixture {
public:
    using EditorFixture::editor;

    // Reads the parameters listed for the block's kind into a map by member name, so that two
    // blocks can be compared whole, whichever way they were built.
    std::map<std::string, std::string> stored(ElementUnit* block) {
        std::map<std::string, std::string> members;
        for (const auto& entry : BlockParameters::ofKind(block->getIndex())) {
            members[entry.member] = BlockParameters::read(block, entry);
        }
        return members;
    }
    // The canvas rebuilt from a program text; its first block.
    ElementUnit* reload(const std::string& json) {
        // Both the registered blocks and their nodes go before loading; a block left registered
        // could be returned as the first one. Pointers to earlier blocks must not be used after
        // this. Returns null when the text yields no block.
        ElementOperation::getInstance()->cleanAllElement();
        screen_->getEditingLayer()->removeAllChildren();
        ProgrammingData::getInstance()->jsonLoadingByData(json, screen_->getEditingLayer(), true);
        const auto& blocks = ElementOperation::getInstance()->getElementArr();
        return blocks.empty() ? nullptr : blocks.front().get();
    }
    // Row n (from 0) of the open row editor, a sound or an entry.
    engine::Node* entryRow(const char* editorName, size_t n) {
        // Returns the row's inner button, because that is the node the editor's onClickItem is
        // given.
        auto* entries = editor<VariableListEditor>(editorName);
        return entries->getRows()[n]->getChildByName("VariableNode")->getChildByName("Button_1");
    }
};

// Every editable parameter, set through its editor, reads back the same from the program text
// and from a saved program: titles, tags and the actor's index alike.
TEST_F(EditedParametersTest, EachEditedParameterSurvivesTheFileAndTheArchive) {
    // With a single module of colour 7, the chooser's first swatch is sure to be colour 7.
    CommonManager::getInstance()->setDeviceList({DeviceInfo{"", 1, 7, 0, 17091, {}}});
    struct Case {
        eElementIndex kind;
        const char* node;
        std::function<void(EditedParametersTest&)> choose;
        std::map<std::string, std::string> expected;  // the members changed
    };
    using T = EditedParametersTest;
    // Setting the text is only half of an entry; updateText is what passes it on to the block.
    const auto keypad = [](const char* text) {
        return [text](T& t) {
            auto* k = t.editor<KeyboardLayer>("ui_proKeyboardLayer");
            k->setText(text);
            k->updateText();
        };
    };
    // The row number ends up as the widget's tag, so row 2 of the comparisons stores "2" with the
    // title ">=".
    const auto pickRow = [](int row) {
        return [row](T& t) {
            auto* picker = t.editor<ScrollSelector>("ui_proScrollSelector");
            picker->getDropListDelegate()->onClickOperatorsItem(picker->getRows()[static_cast<size_t>(row)]);
        };
    };
    const auto entry = [](const char* editorName, size_t row) {
        return [editorName, row](T& t) {
            t.editor<VariableListEditor>(editorName)->onClickItem(t.entryRow(editorName, row));
        };
    };
    // Each case lists only the members its edit changes. Some are not stored as entered: a slider
    // percent of 180 becomes "80", and a volume picked for level 64 becomes "60". A lone "-" from
    // the keypad is kept as typed.
    const Case cases[] = {
        {ELEMENT_MOTOR_SPEED, "FileNode_Color",
         [](T& t) {
             auto* c = t.editor<ColorEdit>("ui_pro_color");
             c->onClickColorItem(c->getSwatchButtons()[0]);
         },
         {{"FileNode_1", "7"}}},
        {ELEMENT_MOTOR_SPEED, "vacancy_input", [](T& t) { t.editor<KeyboardLayer>("ui_proKeyboardLayer")->onSliderPercent(180); },
         {{"TextField_1", "80"}}},
        {ELEMENT_WAIT, "vacancy_input", keypad("3"), {{"TextField_1", "3"}}},
        {ELEMENT_REPEAT, "vacancy_input", keypad("-"), {{"TextField_1", "-"}}},
        {ELEMENT_NUMBER, "FileNode_1", keypad("42"), {{"TextField_1", "42"}}},
        {ELEMENT_WHEN_TILTED, "FileNode_2",
         [](T& t) {
             // The direction buttons count from 1 and the stored tag from 0, so Button_4 gives
             // "3".
             auto* d = t.editor<EquipmentStateLayer>("proEquipmentStateLayer");
             d->onClickRadioButton(KelTool::getNodeByName("Button_4", d));
         },
         {{"FileNode_2", "3"}}},
        {ELEMENT_COMPARE, "FileNode_list", pickRow(2), {{"FileNode_list", "2"}, {"Text", ">="}}},
        {ELEMENT_ARITHMETIC, "FileNode_list", pickRow(4), {{"FileNode_list", "4"}, {"Text", "%"}}},
        {ELEMENT_VARIABLE, "FileNode_1", entry("ui_proVariableEdit", 1), {{"FileNode_1", "1"}, {"Text", text("variables") + "B"}}},
        {ELEMENT_SET_VARIABLE, "FileNode_2", entry("ui_proVariableEdit", 4), {{"FileNode_2", "4"}, {"Text", text("variables") + "E"}}},
        {ELEMENT_CHANGE_VARIABLE, "FileNode_3", pickRow(1), {{"FileNode_3", "1"}, {"Text2", "-"}}},
        {ELEMENT_PLAY_SOUND, "FileNode_2",
         [](T& t) {
             auto* m = t.editor<MusicEdit>("ui_proMusicLayer");
             m->onClickItem(m->getListView()->getItem(5)->getChildByName("proMusicNode")->getChildByName("Button_1"));
         },
         {{"FileNode_2", "11"}}},
        {ELEMENT_WHEN_LOUDER, "FileNode_1",
         [](T& t) {
             auto* v = t.editor<VolumeSelector>("ui_proVolumeSelector");
             v->getDropListDelegate()->onClickVolumeItem(std::to_string(VolumeSelector::thresholdFor(64)));
         },
         {{"TextField_1", "60"}}},
        {ELEMENT_TILT_VALUE, "FileNode_1", pickRow(2), {{"FileNode_1", "2"}, {"Text", text("gyro") + "Z"}}},
        {ELEMENT_WHEN_VOICE, "FileNode_1", entry("proVoiceEditorLayer", 3), {{"FileNode_1", "3"}, {"Text", text("voiceContent3")}}},
    };
    int id = 1;
    for (const Case& c : cases) {
        // Names the kind and the widget in a failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.node);
        ElementOperation::getInstance()->cleanAllElement();
        screen_->getEditingLayer()->removeAllChildren();
        ElementNormal* block = onCanvas(c.kind);
        // Starts from the block's untouched values and lays the changes over them, so a parameter
        // that the edit should have left alone is checked too.
        std::map<std::string, std::string> expected = stored(block);
        for (const auto& changed : c.expected) expected[changed.first] = changed.second;
        tap(widget(block, c.node));
        c.choose(*this);
        // The widget is tapped once more after the choice, and the values are read only then, so
        // this tap must not disturb them.
        tap(widget(block, c.node));
        ASSERT_EQ(stored(block), expected);
        // Copied now, because the reload below removes this block.
        const int colour = block->getActor()->getColorIndex();

        const std::string json = ProgrammingData::getInstance()->getCruProgrammingJson();
        ElementUnit* again = reload(json);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(stored(again), expected);
        EXPECT_EQ(again->getActor()->getColorIndex(), colour);

        // A fresh id for each case keeps the records apart.
        ArchiveDataBase record(id++, "edited");
        ASSERT_TRUE(ArchiveDataManage::getInstance()->insertArchive(record));
        // Reads the archive back in, so that the last record is the one just inserted and its text
        // comes from storage.
        ArchiveDataManage::getInstance()->queryArchive();
        const std::string saved = ArchiveDataManage::getInstance()->getArchiveData().back().ArchiveJSON;
        ElementUnit* fromArchive = reload(saved);
        ASSERT_NE(fromArchive, nullptr);
        EXPECT_EQ(stored(fromArchive), expected);
        // The whole program text must match as well, so a full trip through the archive changes
        // nothing beyond the compared parameters either.
        EXPECT_EQ(ProgrammingData::getInstance()->getCruProgrammingJson(), json);
    }
}

}  // namespace
