/*
 * Keeps the text, labels and backgrounds of an edit box and plays the part of the keyboard
 * session. A tap runs releaseUpEvent and then openKeyboard, typed text comes in through
 * simulateTextInput, and simulateEndEditing closes the session. The flag keyboardOpen_ pairs each
 * opening with one ending. Since delegate calls can run any code, the methods that make them hold
 * a reference to the box and change its state before calling out.
 */
#include "engine/ui/EditBox.h"

namespace engine::ui {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. The cast keeps the
// test independent of whether char is signed.
bool continuesSequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text cut to `count` code points.
std::string cutToCodePoints(const std::string& text, size_t count) {
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !continuesSequence(text[i])) {
            // Cuts where the next code point begins, so no character is split. "a€b" with a count
            // of 2 is cut at byte 4, after the three bytes of the euro sign.
            if (points == count) return text.substr(0, i);
            ++points;
        }
    }
    return text;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackgroundSprite(size, normal, pressed, disabled)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalFile, TextureResType) {
    // No pressed or disabled sprite is given here, so the init function makes empty ones.
    return create(size, Scale9Sprite::create(normalFile));
}

EditBox::EditBox() = default;

EditBox::~EditBox() = default;

bool EditBox::init() { return initWithSizeAndBackgroundSprite(Size::ZERO, nullptr); }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                              Scale9Sprite* disabled) {
    // Missing backgrounds become empty sprites, so later code can use all three without checks.
    normal_ = normal ? normal : Scale9Sprite::create();
    pressed_ = pressed ? pressed : Scale9Sprite::create();
    disabled_ = disabled ? disabled : Scale9Sprite::create();
    textLabel_ = Label::create();
    placeholderLabel_ = Label::create();
    // onSizeChanged checks normal_ alone, so the other renderers and both labels must exist before
    // Widget::init and setContentSize.
    if (!normal_ || !pressed_ || !disabled_ || !textLabel_ || !placeholderLabel_ || !Widget::init()) return false;
    for (Label* label : {textLabel_.get(), placeholderLabel_.get()}) {
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    }
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::onSizeChanged() {
    if (!normal_) return;
    const Size& size = getContentSize();
    for (Scale9Sprite* r : {normal_.get(), pressed_.get(), disabled_.get()}) r->setContentSize(size);
    // A zero label area means the labels follow the box: at 200 x 40 they are laid out in 200 x
    // 40. Once an area is set, resizing the box leaves them alone.
    if (labelAreaSize_.isZero()) {
        for (Label* label : {textLabel_.get(), placeholderLabel_.get()}) label->setDimensions(size.width, size.height);
    }
}

void EditBox::setText(const std::string& text) {
    // The limit counts code points, not bytes, and is tested before the cast, since -1 as size_t
    // would be a huge number. It applies when text is set; a later setMaxLength does not shorten
    // text already held.
    text_ = maxLength_ > 0 ? cutToCodePoints(text, static_cast<size_t>(maxLength_)) : text;
    textLabel_->setString(text_);
}

void EditBox::setFont(const std::string& name, float size) {
    setFontName(name);
    setFontSize(size);
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    setPlaceholderFontName(name);
    setPlaceholderFontSize(size);
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    textLabel_->setHorizontalAlignment(alignment);
    placeholderLabel_->setHorizontalAlignment(alignment);
}

void EditBox::setLabelAreaSize(const Size& size) {
    labelAreaSize_ = size;
    for (Label* label : {textLabel_.get(), placeholderLabel_.get()}) label->setDimensions(size.width, size.height);
}

// ---------------------------------------------------------------- keyboard

void EditBox::releaseUpEvent() {
    // Handlers run by the base class may release the box, and openKeyboard still needs it
    // afterwards.
    RefPtr<EditBox> keep(this);
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (!isEnabled() || keyboardOpen_) return;
    RefPtr<EditBox> keep(this);
    // Set before the delegate is told, so a nested openKeyboard returns at once and the delegate
    // may already end the session.
    keyboardOpen_ = true;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::simulateTextInput(const std::string& text) {
    RefPtr<EditBox> keep(this);
    setText(text);
    // Passes the stored text, so the delegate sees it after any cut to the maximum length.
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::simulateEndEditing(EditBoxEndAction action) {
    if (!keyboardOpen_) return;
    RefPtr<EditBox> keep(this);
    // Cleared before the calls below, so a delegate that closes the keyboard again does not start
    // a second round of reports.
    keyboardOpen_ = false;
    // Each call may change the delegate; read it afresh.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) delegate_->editBoxEditingDidEndWithAction(this, action);
    if (delegate_) delegate_->editBoxReturn(this);
}

}  // namespace engine::ui
