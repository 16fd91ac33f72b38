/*
 * Edits one number text, which the keypad and the slider both change. A tap or a slider move goes
 * to its handler, which alters text_ and then calls updateText to show it and pass it to the
 * block's widget. init loads the layout and wires the controls but leaves the mode at 0, so
 * initKeyboard has to follow it to choose which controls show. The widget is held weakly and
 * looked up at each change, so the editor does not keep it alive.
 */
#include "programming/workspace/KeyboardLayer.h"

#include <algorithm>

#include "core/VoiceManager.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "programming/workspace/EditorLayout.h"
#include "programming/workspace/ElementDropList.h"

namespace {

constexpr float kTextX = 964.0f;
// Where the arrows rest. A stopped bob may leave an arrow up to 20 units off, so onSliderPercent
// puts it back here.
constexpr float kLeftArrowX = 781.0f;
constexpr float kRightArrowX = 1495.0f;

// Moves the arrow 20 to the right in 0.3 s and back, for ever. The move is relative, so the arrow
// must be at rest with no other bob running.
void bob(engine::Node* arrow) {
    auto* move = engine::MoveBy::create(0.3f, engine::Vec2(20, 0));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(move, move->reverse())));
}

}  // namespace

KeyboardLayer* KeyboardLayer::create() { return engine::createObject<KeyboardLayer>(); }

KeyboardLayer::KeyboardLayer() = default;
KeyboardLayer::~KeyboardLayer() = default;

ElementDropList* KeyboardLayer::getDropListDelegate() const { return dropListDelegate_.get(); }

void KeyboardLayer::setDropListDelegate(ElementDropList* widget) { dropListDelegate_ = widget; }

engine::Node* KeyboardLayer::node(const std::string& name) const { return KelTool::getNodeByName(name, root_); }

bool KeyboardLayer::init() {
    if (!engine::Layer::init() || !EditorLayout::addMask(this)) return false;
    root_ = EditorLayout::addCentred(this, kLayout, "MyKeyboardLayer", 3);
    if (!root_) return false;
    textLabel_ = dynamic_cast<engine::ui::Text*>(node("Text_1"));
    // Comes after root_ is set, because addCallback looks the controls up beneath it.
    addCallback();
    EditorLayout::listenTouches(this);
    return true;
}

bool KeyboardLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Reads up to the first character that is not a digit: "-35" gives 65, "3.9" gives 103, "abc" or
// an empty text 100, and "-250" is held at 0.
int KeyboardLayer::percentFor(const std::string& text) {
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long number = 0;
    // The cap of 2000 is applied after each digit, so the product stays below 20010 and a text of
    // any length cannot overflow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the slider's range the number no longer matters.
        number = std::min<long long>(number * 10 + (text[i] - '0'), 10 * kMaxPercent);
    }
    if (negative) number = -number;
    return static_cast<int>(std::clamp<long long>(number + 100, 0, kMaxPercent));
}

// Rounds down to a step of ten: 137 gives 137 - 7 - 100 = 30, and 99 gives -10.
int KeyboardLayer::valueFor(int percent) { return percent - percent % 10 - 100; }

void KeyboardLayer::addCallback() {
    if (engine::Node* keys = node("Node_1")) {
        for (engine::Node* child : keys->getChildren()) {
            auto* key = dynamic_cast<engine::ui::Widget*>(child);
            if (!key) continue;
            if (child->getName() == "Button_13") {
                key->addClickEventListener([this](engine::Ref* sender) { onFunBtnCallback(sender); });
            } else {
                key->addClickEventListener([this](engine::Ref* sender) { onNumBtnCallback(sender); });
            }
        }
    }
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(node("Slider_1"))) {
        // The range is set first, so that the percent below is placed on the 0..200 scale.
        slider->setMaxPercent(kMaxPercent);
        slider->setPercent(percentFor(text_));
        slider->addEventListener([this](engine::Ref* sender, engine::ui::Slider::EventType type) {
            if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
            onSliderPercent(static_cast<engine::ui::Slider*>(sender)->getPercent());
        });
    }
    if (auto* slide = dynamic_cast<engine::ui::Widget*>(node("Button_10"))) {
        slide->addClickEventListener([this](engine::Ref*) { initKeyboard(KEYBOARD_SLIDER); });
    }
    if (auto* keypad = dynamic_cast<engine::ui::Widget*>(node("Button_11"))) {
        keypad->addClickEventListener([this](engine::Ref*) { initKeyboard(KEYBOARD_KEYPAD); });
    }
    if (auto* done = dynamic_cast<engine::ui::Widget*>(node("Button_21"))) {
        done->addClickEventListener([this](engine::Ref*) {
            // updateText runs before the close so that the widget receives the "0" as well.
            if (text_.empty()) {
                text_ = "0";
                updateText();
            }
            EditorLayout::close(this);
        });
    }
}

// The mode button left visible marks the current mode. A mode other than the two just disables the
// buttons and puts the text back at the keypad's place.
void KeyboardLayer::initKeyboard(KeyboardType mode) {
    mode_ = mode;
    for (const char* name : {"Button_10", "Button_11"}) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(node(name))) button->setEnabled(false);
    }
    engine::Node* background = node("Image_2");
    const auto placeText = [this, background](float x) {
        if (textLabel_) textLabel_->setPositionX(x);
        if (background) background->setPositionX(x);
    };
    placeText(kTextX);
    const auto show = [this](const char* name, bool on) {
        if (engine::Node* n = node(name)) n->setVisible(on);
    };
    if (mode == KEYBOARD_KEYPAD) {
        show("Node_1", true);
        show("Node_2", false);
        show("Button_10", false);
        show("Button_11", true);
    } else if (mode == KEYBOARD_SLIDER) {
        show("Node_1", false);
        show("Node_2", true);
        show("Button_10", true);
        show("Button_11", false);
        if (auto* slider = dynamic_cast<engine::ui::Slider*>(node("Slider_1"))) {
            // The text may have changed since addCallback set the slider, so its position is
            // worked out again.
            slider->setPercent(percentFor(text_));
            placeText(slider->getPositionX() - 80.0f);
        }
    }
}

// The sound comes before the length check, so a key pressed at the limit is still heard. What a
// key adds is its title in the layout.
void KeyboardLayer::onNumBtnCallback(engine::Ref* key) {
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    if (text_.size() >= kMaxBytes) return;
    auto* button = dynamic_cast<engine::ui::Button*>(key);
    if (!button) return;
    if (button->getName() == "Button_12") {
        // The sign key toggles: "25" becomes "-25", and a second tap gives "25" again.
        if (text_.find('-') == std::string::npos) {
            text_.insert(text_.begin(), '-');
        } else {
            text_.erase(0, 1);
        }
    } else {
        text_ += button->getTitleText();
    }
    updateText();
}

void KeyboardLayer::onFunBtnCallback(engine::Ref*) {
    VoiceManager::getInstance()->playVoice(VOICE_DELETE, false);
    if (text_.empty()) return;
    // The last character, whole: a title from a stored program may hold any UTF-8.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    // "12é" is four bytes: end steps back from the last byte to the third, where the "é" begins,
    // and "12" is left. An emptied text goes to the widget as it is.
    text_.erase(end);
    updateText();
}

void KeyboardLayer::updateText() {
    if (textLabel_) textLabel_->setString(text_);
    if (ElementDropList* widget = dropListDelegate_.get()) widget->onClickKeyboardItem(text_);
}

void KeyboardLayer::onSliderPercent(int percent) {
    engine::Node* left = node("Image_3");
    engine::Node* right = node("Image_4");
    // The arrow on the value's side bobs; the sound plays only when the bobbing arrow changes.
    engine::Node* bobbing = percent >= 101 ? right : left;
    engine::Node* resting = percent >= 101 ? left : right;
    if (bobbing && resting) {
        // No running action on this arrow means the slider has just come to its side. The check
        // must precede bob, which starts one.
        if (bobbing->getNumberOfRunningActions() == 0) VoiceManager::getInstance()->playVoice(VOICE_SELECT, false);
        resting->stopAllActions();
        resting->setPositionX(resting == left ? kLeftArrowX : kRightArrowX);
        if (bobbing->getNumberOfRunningActions() == 0) bob(bobbing);
    }
    text_ = std::to_string(valueFor(percent));
    updateText();
}
