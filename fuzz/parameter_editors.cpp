// Block parameters come from saved and downloaded programs, the sound level from the Java layer and
// names from the user: every widget of a program read from any bytes opens its editor, takes a
// choice drawn from the input and closes again without a crash; the meter reads the level text.
// What is then written reads back and writes the same text again.
//
// Input: the level text up to the first "\n", eight choice bytes, then the program JSON.
#include <cstddef>
#include <cstdint>

#include <filesystem>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ColorEdit.h"
#include "programming/workspace/ElementDropList.h"
#include "programming/workspace/EquipmentStateLayer.h"
#include "programming/workspace/KeyboardLayer.h"
#include "programming/workspace/MusicEdit.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "programming/workspace/VariableListEditor.h"
#include "programming/workspace/VolumeSelector.h"
#include "ui/ScrollSelector.h"

namespace {

// Runs once per process, through the static in the entry point, so every input shares this screen.
// The writable folder is wiped first, because programs or names left by an earlier run would make
// results depend on more than the input. The resource root and search path are set before the
// screen is created, and the scene must be running before the screen can be added to it.
ProgrammingMainLayer* setUp() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    const auto writable = std::filesystem::temp_directory_path() / "orrin-fuzz-editors/";
    std::filesystem::remove_all(writable);
    files->setWritablePath(writable.string());
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    ProgrammingMainLayer* screen = ProgrammingMainLayer::create();
    director->getRunningScene()->addChild(screen);
    return screen;
}

// Clears the element list and the editing layer before loading, so the returned text depends on
// the given text alone and not on blocks from the last load.
std::string readAndWrite(const std::string& text, ProgrammingMainLayer* screen) {
    ElementOperation::getInstance()->cleanAllElement();
    screen->getEditingLayer()->removeAllChildren();
    ProgrammingData::getInstance()->jsonLoadingByData(text, screen->getEditingLayer(), true);
    return ProgrammingData::getInstance()->getCruProgrammingJson();
}

// Plays a full touch on the widget's button, BEGAN then ENDED, by calling the handler registered
// under the button's callback name. A widget with no button or no such handler is left alone.
void press(ElementDropList* widget) {
    engine::ui::Button* button = widget->getButton();
    auto callback = button ? widget->touchCallbackFor(button->getCallbackName()) : nullptr;
    if (!callback) return;
    callback(button, engine::ui::Widget::TouchEventType::BEGAN);
    callback(button, engine::ui::Widget::TouchEventType::ENDED);
}

template <class T>
T* open(ProgrammingMainLayer* screen, const char* name) {
    // Null both when no child has the name and when the child is of another type, so each branch
    // in choose simply skips an editor that is not open.
    return dynamic_cast<T*>(screen->getChildByName(name));
}

// One choice in whichever editor the press opened.
void choose(ProgrammingMainLayer* screen, uint8_t c, const std::string& name) {
    if (auto* colour = open<ColorEdit>(screen, ElementDropList::kColorEditName)) {
        const auto& swatches = colour->getSwatchButtons();
        if (!swatches.empty()) colour->onClickColorItem(swatches[c % swatches.size()]);
    }
    if (auto* music = open<MusicEdit>(screen, ElementDropList::kMusicEditName)) {
        engine::ui::ListView* list = music->getListView();
        if (list && list->getItemCount() > 1) {
            // Row 0 is never picked: with 5 items and c = 6 the index is 1 + 6 % 4 = 3. The count
            // check above also keeps the modulo from dividing by zero.
            engine::Node* row = list->getItem(1 + c % (list->getItemCount() - 1))->getChildByName("proMusicNode");
            if (row) music->onClickItem(row->getChildByName("Button_1"));
        }
    }
    if (auto* direction = open<EquipmentStateLayer>(screen, ElementDropList::kEquipmentStateName)) {
        // Names run from "Button_1" to "Button_4"; c = 6 gives "Button_3".
        direction->onClickRadioButton(KelTool::getNodeByName("Button_" + std::to_string(1 + c % 4), direction));
    }
    for (const char* editorName : {ElementDropList::kVariableEditName, ElementDropList::kVoiceEditorName}) {
        auto* entries = open<VariableListEditor>(screen, editorName);
        if (!entries) continue;
        // The level text doubles as the user's variable name. It is added before the rows are
        // fetched, so a new entry can be the one clicked.
        entries->addCustomVar(name);
        const auto& rows = entries->getRows();
        if (!rows.empty()) {
            engine::Node* node = rows[c % rows.size()]->getChildByName("VariableNode");
            if (node) entries->onClickItem(node->getChildByName("Button_1"));
        }
    }
    if (auto* picker = open<ScrollSelector>(screen, ElementDropList::kOperatorPickerName)) {
        const auto& rows = picker->getRows();
        if (picker->getDropListDelegate() && !rows.empty()) {
            picker->getDropListDelegate()->onClickOperatorsItem(rows[c % rows.size()]);
        }
    }
    if (auto* keys = open<KeyboardLayer>(screen, ElementDropList::kKeyboardName)) {
        if (c & 1) {
            // Odd choices reach here, so 150 never does but 199 is passed as it is, and 255
            // becomes 54. Values above 100 are therefore part of the test.
            keys->onSliderPercent(c % 201);
        } else {
            // Bit 1 picks the key: c = 2 presses "Button_12", c = 4 presses "Key_7". The function
            // callback then runs with no button at all.
            keys->onNumBtnCallback(KelTool::getNodeByName(c & 2 ? "Button_12" : "Key_7", keys));
            keys->onFunBtnCallback(nullptr);
        }
    }
    if (auto* volume = open<VolumeSelector>(screen, ElementDropList::kVolumeSelectorName)) {
        // Forty frames are about two thirds of a second of metering before a threshold is chosen.
        for (int frame = 0; frame < 40; ++frame) volume->updateMap(1.0f / 60.0f);
        if (volume->getDropListDelegate()) {
            volume->getDropListDelegate()->onClickVolumeItem(std::to_string(VolumeSelector::thresholdFor(c)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProgrammingMainLayer* screen = setUp();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Without a newline the whole input is the level text, the choices stay zero and the program
    // is empty. With one, the program needs more than eight bytes after it.
    const size_t line = input.find('\n');
    const std::string level = input.substr(0, line == std::string::npos ? input.size() : line);
    const std::string rest = line == std::string::npos ? std::string() : input.substr(line + 1);
    uint8_t choices[8] = {};
    for (size_t i = 0; i < 8 && i < rest.size(); ++i) choices[i] = static_cast<uint8_t>(rest[i]);
    const std::string program = rest.size() > 8 ? rest.substr(8) : std::string();

    android::JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = level;
    // The third field runs from -1 to 14: byte 0 gives -1, byte 37 gives 37 % 16 - 1 = 4.
    CommonManager::getInstance()->setDeviceList({DeviceInfo{"", 1, choices[0] % 16 - 1, 0, 17091, {}},
                                                 DeviceInfo{"", 2, choices[1] % 16 - 1, 0, 17091, {}}});
    readAndWrite(program, screen);

    size_t n = 0;
    // The list is copied, as is each child list below, because presses and choices may add or
    // remove entries while the loops run.
    const auto blocks = ElementOperation::getInstance()->getElementArr();
    for (const auto& block : blocks) {
        engine::Node* root = block->getSceneRoot();
        if (!root) continue;
        for (engine::Node* child : std::vector<engine::Node*>(root->getChildren())) {
            auto* widget = dynamic_cast<ElementDropList*>(child);
            if (!widget) continue;
            press(widget);
            // The counter runs on across blocks and cycles through choices[2] to choices[7], so
            // the seventh widget uses the first one's byte again. The first two bytes are taken by
            // the devices.
            choose(screen, choices[2 + n++ % 6], level);
            // The second press closes what the first opened; handbook pages stay until cleared.
            press(widget);
        }
    }
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    const std::string first = ProgrammingData::getInstance()->getCruProgrammingJson();
    // The comparison starts from text the program wrote itself, not from the input, which may be
    // damaged or laid out differently and need not survive unchanged.
    if (readAndWrite(first, screen) != first) __builtin_trap();

    ElementOperation::getInstance()->cleanAllElement();
    screen->getEditingLayer()->removeAllChildren();
    // The screen lives on, so editors and pages left at z-order 1 must go before the next input.
    // The editing layer is spared because readAndWrite needs it, and the copy keeps the loop valid
    // while children are removed.
    for (engine::Node* child : std::vector<engine::Node*>(screen->getChildren())) {
        if (child != screen->getEditingLayer() && child->getLocalZOrder() == 1) child->removeFromParent();
    }
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}
