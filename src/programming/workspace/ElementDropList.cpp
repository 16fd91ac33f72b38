/*
 * Turns a press on a block's parameter button into an editor on the programming screen, and the
 * user's choice there into a new title and tag on that button. While the layout loads, widgets get
 * their callbacks by name; a touch then runs through press, which tells a tap from a hold, to one
 * of the open functions. These find the screen through editorHost, hand the new editor this widget
 * as its delegate, and add it under a fixed name. The editor later calls the matching item
 * function here, which finds the button again. Without a block that has an actor, no editor opens.
 */
#include "programming/workspace/ElementDropList.h"

#include <cstdio>

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "course/CourseBookShow.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "net/CourseManager.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ElementUnit.h"
#include "programming/workspace/ColorEdit.h"
#include "programming/workspace/EquipmentStateLayer.h"
#include "programming/workspace/KeyboardLayer.h"
#include "programming/workspace/MusicEdit.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "programming/workspace/VariableEdit.h"
#include "programming/workspace/VoiceEditorLayer.h"
#include "programming/workspace/VolumeSelector.h"
#include "ui/ScrollSelector.h"
#include "ui/VisibleRect.h"

namespace {

// Gives INVALID_TAG for null and for objects that are not nodes, since the cast yields null for
// both.
int tagOf(engine::Ref* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    return node ? node->getTag() : engine::Node::INVALID_TAG;
}

using Operation = void (ElementDropList::*)(engine::Ref*, ElementDropList::TouchEventType);

// Ties a callback name from the layout file to the member function that handles its touches.
struct Opener {
    const char* callback;
    Operation operation;
};

// The names must match the layout files letter for letter; a name that is not listed gets an empty
// callback, so its widget opens nothing.
const Opener kOpeners[] = {
    {"onClickColor", &ElementDropList::onClickColor},
    {"onClickMusic", &ElementDropList::onClickMusic},
    {"onClickEquipmentState", &ElementDropList::onClickEquipmentState},
    {"onClickVariable", &ElementDropList::onClickVariable},
    {"onClickOperators", &ElementDropList::onClickOperators},
    {"onClickVoiceEditor", &ElementDropList::onClickVoiceEditor},
    {"onClickKeyboard", &ElementDropList::onClickKeyboard},
    {"onClickVolume", &ElementDropList::onClickVolume},
    {"onClickAnimation", &ElementDropList::onClickAnimation},
};

// The handbook entry of each block kind; index 0 belongs to no block.
constexpr int kHandbookNumbers[] = {0, 9, 5, 6, 16, 1, 4, 12, 12, 12, 11, 14, 17, 11, 13, 10, 2, 0, 15, 2, 0, 3};

}  // namespace

ElementDropList* ElementDropList::create() { return engine::createObject<ElementDropList>(); }

ElementDropList::ElementDropList() = default;
ElementDropList::~ElementDropList() = default;

engine::ui::Widget::ClickCallback ElementDropList::clickCallbackFor(const std::string& name) {
    if (name == "onClickItem") return [this](engine::Ref* sender) { onClickItem(sender); };
    return {};
}

// The member pointer is copied into the lambda, but the widget is captured as a bare pointer, so
// the callback may only run while this widget lives.
engine::ui::Widget::TouchCallback ElementDropList::touchCallbackFor(const std::string& name) {
    for (const Opener& opener : kOpeners) {
        if (name != opener.callback) continue;
        const Operation operation = opener.operation;
        return [this, operation](engine::Ref* sender, TouchEventType type) { (this->*operation)(sender, type); };
    }
    return {};
}

// The block can only be found once the widget hangs in its layout, so the button is set up here
// and not on creation. A button outside a canvas block, or with no block at all, is disabled.
void ElementDropList::onEnter() {
    engine::Node::onEnter();
    engine::ui::Button* button = getButton();
    if (!button) return;
    ElementUnit* block = getElement();
    button->setEnabled(block && block->getType() == ELEMENT_TYPE_CANVAS);
    button->setSwallowTouches(false);
}

engine::ui::Button* ElementDropList::getButton() const {
    return dynamic_cast<engine::ui::Button*>(getChildByName("Button_1"));
}

// Depends on the layout's nesting: the parent is the layout's root and the root's parent is the
// block. It is null until both links exist, and also when the grandparent is some other kind of
// node.
ElementUnit* ElementDropList::getElement() const {
    engine::Node* root = getParent();
    return root ? dynamic_cast<ElementUnit*>(root->getParent()) : nullptr;
}

BaseProgrammingActor* ElementDropList::getActor() const {
    ElementUnit* block = getElement();
    return block ? block->getActor() : nullptr;
}

// --- tap or hold

void ElementDropList::press(TouchEventType type, TapAction tap) {
    // The delayed action only raises a flag; the decision falls at release. With the 0.3 s limit,
    // a release after 0.2 s finds isHeld_ false and runs the tap, while one after 0.5 s does
    // nothing. A cancelled touch is treated like a release.
    switch (type) {
        case TouchEventType::BEGAN:
            // Not stopped at release: a press that begins soon after counts as held once the
            // earlier press's time is up.
            isHeld_ = false;
            runAction(engine::Sequence::create(engine::DelayTime::create(kHoldSeconds),
                                               engine::CallFunc::create([this] { isHeld_ = true; })));
            return;
        case TouchEventType::MOVED: return;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (!isHeld_) (this->*tap)();
            return;
    }
}

// The touch operations differ only in the tap action they pass on. The sender is ignored, because
// the actions look up Button_1 themselves.
void ElementDropList::onClickColor(engine::Ref*, TouchEventType type) { press(type, &ElementDropList::openColorEdit); }
void ElementDropList::onClickMusic(engine::Ref*, TouchEventType type) { press(type, &ElementDropList::openMusicEdit); }
void ElementDropList::onClickEquipmentState(engine::Ref*, TouchEventType type) {
    press(type, &ElementDropList::openEquipmentState);
}
void ElementDropList::onClickVariable(engine::Ref*, TouchEventType type) {
    press(type, &ElementDropList::openVariableEdit);
}
void ElementDropList::onClickOperators(engine::Ref*, TouchEventType type) {
    press(type, &ElementDropList::openOperatorPicker);
}
void ElementDropList::onClickVoiceEditor(engine::Ref*, TouchEventType type) {
    press(type, &ElementDropList::openVoiceEditor);
}
void ElementDropList::onClickKeyboard(engine::Ref*, TouchEventType type) { press(type, &ElementDropList::openKeyboard); }
void ElementDropList::onClickVolume(engine::Ref*, TouchEventType type) {
    press(type, &ElementDropList::openVolumeSelector);
}
void ElementDropList::onClickAnimation(engine::Ref*, TouchEventType type) { press(type, &ElementDropList::openHandbook); }

// --- opening

ProgrammingMainLayer* ElementDropList::editorHost() const {
    // A non-null result also proves that getElement() is non-null, as an actor is only reached
    // through a block. The operator picker and the handbook rely on this when they use the block
    // unchecked.
    if (!getActor()) return nullptr;
    return ElementOperation::getInstance()->getCruProgrammingMainLayer();
}

// The name is the only link to an open editor, so it must be the one the editor was added under.
// The search covers the whole screen, so an editor opened from another block's widget is closed
// too.
bool ElementDropList::closeOpenEditor(ProgrammingMainLayer* screen, const char* name) {
    engine::Node* open = screen->getChildByName(name);
    if (!open) return false;
    screen->removeChild(open, true);
    return true;
}

// The name is what closeOpenEditor looks for at the next tap; without it a second editor would be
// stacked on the first.
void ElementDropList::showEditor(ProgrammingMainLayer* screen, engine::Node* editor, const char* name) {
    editor->setName(name);
    screen->addChild(editor, 1);
    VoiceManager::getInstance()->playVoice(VOICE_POP_UP, false);
}

// The button's position is in this widget's coordinates, so this widget does the conversion.
// Without a button the result is the widget's own origin.
engine::Vec2 ElementDropList::buttonWorld() const {
    engine::ui::Button* button = getButton();
    return button ? convertToWorldSpace(button->getPosition()) : convertToWorldSpace(engine::Vec2());
}

// Makes a tap work as a switch: the first creates the editor, the second removes it and returns
// null, the third creates it again. `screen` is set in every case, but callers should use it only
// with a non-null editor, which they still have to add to the screen themselves.
template <class Editor>
Editor* ElementDropList::newEditor(const char* name, ProgrammingMainLayer*& screen) const {
    screen = editorHost();
    if (!screen || closeOpenEditor(screen, name)) return nullptr;
    return Editor::create();
}

// Fits editors that need nothing but a delegate and a position. The delegate is set before the
// editor is shown, so a choice made in it has a widget to go to.
template <class Editor>
void ElementDropList::openAtCorner(const char* name) {
    ProgrammingMainLayer* screen = nullptr;
    Editor* editor = newEditor<Editor>(name, screen);
    if (!editor) return;
    editor->setDropListDelegate(this);
    editor->setPosition(VisibleRect::leftBottom());
    showEditor(screen, editor, name);
}

void ElementDropList::openColorEdit() { openAtCorner<ColorEdit>(kColorEditName); }
void ElementDropList::openMusicEdit() { openAtCorner<MusicEdit>(kMusicEditName); }
void ElementDropList::openEquipmentState() { openAtCorner<EquipmentStateLayer>(kEquipmentStateName); }
void ElementDropList::openVariableEdit() { openAtCorner<VariableEdit>(kVariableEditName); }
void ElementDropList::openVoiceEditor() { openAtCorner<VoiceEditorLayer>(kVoiceEditorName); }

// The block's own kind is checked before its parent's. A wait or repeat block therefore keeps the
// keypad even inside a motor speed block, while other kinds there get the slider. Without a block
// the keypad is used.
KeyboardType ElementDropList::keyboardMode() const {
    ElementUnit* block = getElement();
    if (!block) return KEYBOARD_KEYPAD;
    const int kind = block->getIndex();
    if (kind == ELEMENT_MOTOR_SPEED) return KEYBOARD_SLIDER;
    if (kind == ELEMENT_WAIT || kind == ELEMENT_REPEAT) return KEYBOARD_KEYPAD;
    ElementUnit* parent = block->getElementParent();
    return parent && parent->getIndex() == ELEMENT_MOTOR_SPEED ? KEYBOARD_SLIDER : KEYBOARD_KEYPAD;
}

void ElementDropList::openKeyboard() {
    ProgrammingMainLayer* screen = nullptr;
    KeyboardLayer* editor = newEditor<KeyboardLayer>(kKeyboardName, screen);
    if (!editor) return;
    editor->setDropListDelegate(this);
    engine::ui::Button* button = getButton();
    // Editing starts from the value now on the button, or from empty text when there is no button.
    editor->setText(button ? button->getTitleText() : std::string());
    editor->updateText();
    editor->initKeyboard(keyboardMode());
    showEditor(screen, editor, kKeyboardName);
}

// `wrap` is written on every path, so the caller's starting value does not matter. If the text for
// "gyro" were "Tilt", the tilt rows would be "TiltX", "TiltY" and "TiltZ". Kinds other than
// comparison and tilt get the seven arithmetic and logic signs.
std::vector<std::string> ElementDropList::operatorRows(int kind, bool& wrap) {
    if (kind == ELEMENT_COMPARE) {
        wrap = true;
        return {">", "<", ">=", "<=", "==", "!="};
    }
    if (kind == ELEMENT_TILT_VALUE) {
        wrap = false;
        const std::string gyro = CommonManager::getInstance()->getStringByName("gyro");
        return {gyro + "X", gyro + "Y", gyro + "Z"};
    }
    wrap = true;
    return {"+", "-", "*", "/", "%", "&", "|"};
}

void ElementDropList::openOperatorPicker() {
    ProgrammingMainLayer* screen = editorHost();
    if (!screen || closeOpenEditor(screen, kOperatorPickerName)) return;
    auto* picker = new (std::nothrow) ScrollSelector();
    // Until autorelease is called this function owns the picker, so a failed init has to delete it
    // here.
    if (!picker || !picker->init()) {
        delete picker;
        return;
    }
    picker->autorelease();
    bool wrap = true;
    // Wrapping is decided together with the rows and is handed to the picker before initUI builds
    // them.
    std::vector<std::string> rows = operatorRows(getElement()->getIndex(), wrap);
    picker->setIsRepeat(wrap);
    picker->initUI(std::move(rows));
    picker->setDropListDelegate(this);
    picker->setPosition(VisibleRect::center());
    picker->setName(kOperatorPickerName);
    screen->addChild(picker, 1);

    // Beside the button: below it when the button is in the upper half, else above it, the
    // background then flipped to point down at it.
    const engine::Vec2 w = buttonWorld();
    const float buttonHeight = getButton() ? getButton()->getContentSize().height : 0.0f;
    const float pickerHeight = picker->getContentSize().height;
    const bool below = w.y > VisibleRect::center().y;
    // With the centre at y 768, a button at 1000 that is 80 high and a picker 400 high give 1000 -
    // 80 - 200 = 720. A button at 500 gives 500 + 80 + 200 = 780, with the background flipped.
    picker->setPosition(w.x, below ? w.y - buttonHeight - 0.5f * pickerHeight : w.y + buttonHeight + 0.5f * pickerHeight);
    if (engine::ui::ImageView* background = picker->getBackground()) background->setFlippedY(!below);
    VoiceManager::getInstance()->playVoice(VOICE_POP_UP, false);
}

void ElementDropList::openVolumeSelector() {
    ProgrammingMainLayer* screen = nullptr;
    VolumeSelector* selector = newEditor<VolumeSelector>(kVolumeSelectorName, screen);
    if (!selector) return;
    selector->setDropListDelegate(this);
    selector->setName(kVolumeSelectorName);
    screen->addChild(selector, 1);

    const engine::Vec2 w = buttonWorld();
    const float buttonHeight = getButton() ? getButton()->getContentSize().height : 0.0f;
    engine::ui::ImageView* panel = selector->getPanel();
    const float panelHeight = panel ? panel->getContentSize().height : 0.0f;
    const bool below = w.y > VisibleRect::center().y;
    // The offsets differ from the operator picker's: half the button's height below, the full
    // button and panel heights above. With the centre at 768, a button 80 high and a panel 300
    // high, a button at 1000 gives 960 and one at 500 gives 880. A missing panel counts as height
    // 0.
    selector->setPosition(w.x, below ? w.y - 0.5f * buttonHeight : w.y + buttonHeight + panelHeight);
    if (panel) panel->setFlippedY(!below);
    VoiceManager::getInstance()->playVoice(VOICE_POP_UP, false);
}

// Kinds outside the table give 0, the same as kinds without an entry: kind 4 gives 16, while -1
// and 22 both give 0. A new block kind needs its number added at its own index.
int ElementDropList::handbookNumber(int kind) {
    constexpr int count = static_cast<int>(sizeof kHandbookNumbers / sizeof kHandbookNumbers[0]);
    return kind >= 0 && kind < count ? kHandbookNumbers[kind] : 0;
}

void ElementDropList::openHandbook() {
    ProgrammingMainLayer* screen = editorHost();
    if (!screen) return;
    const CourseBookItemInfo entry =
        CourseManager::getInstance()->getProgramBookItem(handbookNumber(getElement()->getIndex()));
    // An entry without an id has no page to show, so the tap ends here before any sound is played.
    if (entry.id.empty()) return;
    VoiceManager::getInstance()->playVoice(VOICE_POP_UP, false);
    CourseBookShow* page = CourseBookShow::create();
    if (!page) return;
    page->initOtherData(entry.id, entry.name);
    page->hideId();
    screen->addChild(page, 1);
}

// --- write-backs

void ElementDropList::onClickColorItem(engine::Ref* swatch) {
    if (BaseProgrammingActor* actor = getActor()) {
        // The index is stored first, so that initColor runs with the new colour already in the
        // actor.
        actor->setColorIndex(tagOf(swatch));
        actor->initColor(this);
    }
}

void ElementDropList::onClickMusicItem(engine::Ref* item) {
    if (BaseProgrammingActor* actor = getActor()) {
        // Sounds share the actor's colour index with colours, so a sound id replaces whatever
        // number was kept there.
        actor->setColorIndex(tagOf(item));
        actor->initMusic(this);
    }
}

void ElementDropList::onClickEquipmentStateItem(int direction) {
    engine::ui::Button* button = getButton();
    if (!button) return;
    char key[48];
    // Direction 2 looks up "equipmentDirection2". The longest int needs 30 characters with the
    // closing zero, so 48 is enough.
    std::snprintf(key, sizeof key, "equipmentDirection%d", direction);
    button->setTag(direction);
    button->setTitleText(CommonManager::getInstance()->getStringByName(key));
}

void ElementDropList::onClickVariableItem(int id, const std::string& name) {
    if (engine::ui::Button* button = getButton()) {
        button->setTitleText(name);
        button->setTag(id);
    }
    // The name is kept even when there is no button to show it.
    actorStr_ = name;
}

void ElementDropList::onClickOperatorsItem(engine::Ref* item) {
    engine::ui::Button* button = getButton();
    if (!button) return;
    // Rows may be either of two text classes, so both are tried. For another kind of node the
    // title stays as it was and only the tag changes.
    if (auto* label = dynamic_cast<engine::Label*>(item)) {
        button->setTitleText(label->getString());
    } else if (auto* text = dynamic_cast<engine::ui::Text*>(item)) {
        button->setTitleText(text->getString());
    }
    button->setTag(tagOf(item));
}

void ElementDropList::onClickVolumeItem(const std::string& text) {
    if (engine::ui::Button* button = getButton()) button->setTitleText(text);
}

void ElementDropList::onClickKeyboardItem(const std::string& text) {
    if (engine::ui::Button* button = getButton()) button->setTitleText(text);
}

// The list hides even when the sender is not a button. actorStr_ is read back from Button_1
// afterwards, so it matches the title shown, whether or not that has just changed.
void ElementDropList::onClickItem(engine::Ref* item) {
    auto* chosen = dynamic_cast<engine::ui::Button*>(item);
    engine::ui::Button* button = getButton();
    if (chosen && button) {
        button->setTitleText(chosen->getTitleText());
        button->setTag(chosen->getTag());
    }
    if (engine::Node* list = getChildByName("ListView_1")) list->setVisible(false);
    if (button) actorStr_ = button->getTitleText();
}

void ElementDropList::onClickVoiceEditorItem(int index) {
    static const char* const kTexts[] = {"开始", "运行", "前进", "走"};
    engine::ui::Button* button = getButton();
    if (!button) return;
    button->setTag(index);
    // Index 2 gives "前进". An index outside 0 to 3 still becomes the tag but leaves the title
    // unchanged, which keeps the read inside the table.
    if (index >= 0 && index < 4) button->setTitleText(kTexts[index]);
}

engine::Node* ElementDropList::showListView(engine::Node* list) {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* open = operation->getCruShowListView();
    // The list itself is left out here, as hiding it first would make the toggle below show it
    // again. If A is open and B is passed, A hides and B shows; passing B again hides B, which
    // stays recorded.
    if (open && open != list && open->getParent() && open->getParent()->getParent() &&
        open->getParent()->getParent()->getParent()) {
        open->setVisible(false);
    }
    if (list) list->setVisible(!list->isVisible());
    operation->setCruShowListView(list);
    return operation->getCruShowListView();
}
