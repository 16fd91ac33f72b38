/*
 * Shows a number in a label over a tappable button and opens a keypad for editing it. A tap runs
 * showKeyboard, which gives the keypad a pointer to this field. Text passed to setText is stored
 * first, then updateText refreshes the label and tells the delegate.
 */
#include "ui/DigitalEdit.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "ui/DigitalEditDelegate.h"
#include "ui/Keyboard.h"

DigitalEdit* DigitalEdit::create(const engine::Size& size, const std::string& backgroundPicture, engine::Node* host,
                                 EditLocation editLocation, EditType editType) {
    return engine::createObject<DigitalEdit>(size, backgroundPicture, host, editLocation, editType);
}

DigitalEdit::~DigitalEdit() = default;

// Still returns true when the button or label cannot be made, so later code must check label for
// null.
bool DigitalEdit::init(const engine::Size& size, const std::string& backgroundPicture, engine::Node* hostNode,
                       EditLocation location, EditType type) {
    if (!engine::Layer::init()) return false;
    host = hostNode;
    editLocation = location;
    editType = type;
    setContentSize(size);
    button = engine::ui::Button::create(backgroundPicture, backgroundPicture);
    if (button) {
        button->setScale9Enabled(true);
        button->setContentSize(size);
        button->setSwallowTouches(false);
        button->setPosition(size.width / 2, size.height / 2);
        button->addClickEventListener([this](engine::Ref*) { showKeyboard(); });
        addChild(button);
    }
    label = engine::Label::createWithTTF("", "res/fonts/zt1.TTF", 20);
    if (label) {
        label->setTextColor(engine::Color4B::WHITE);
        label->setPosition(size.width / 2, size.height / 2);
        addChild(label, 2);
    }
    return true;
}

// Unchanged text is reported too, and maxLength is not applied here. A delegate that calls setText
// from its change callback re-enters this method.
void DigitalEdit::setText(const std::string& value) {
    text = value;
    updateText();
}

void DigitalEdit::updateText() {
    if (label) label->setString(text);
    if (delegate) delegate->DigitalEditTextChanged(this);
}

void DigitalEdit::setLabelPosition(const engine::Vec2& point) {
    if (label) label->setPosition(point);
}

void DigitalEdit::showKeyboard() {
    // The host is held weakly, so it may be gone by the time of a tap; then nothing opens.
    engine::Node* target = host.get();
    if (!enabled || !target || target->getChildByName(Keyboard::kName)) return;
    Keyboard* keyboard = Keyboard::create();
    if (!keyboard) return;
    keyboard->setDigitalEdit(this);
    keyboard->initKeyboard();
    keyboard->setName(Keyboard::kName);
    // Puts the keypad above every sibling: children at 0 and 5 give 7. With no children, or only
    // ones below -1, it gets 1.
    int highest = -1;
    for (engine::Node* child : target->getChildren()) highest = std::max(highest, child->getLocalZOrder());
    engine::log("children's max zorder is %d", highest);
    keyboard->moveAction(true);
    target->addChild(keyboard, highest + 2);
}
