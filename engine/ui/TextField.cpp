/*
 * Keeps the real text in text_ and shows it through a label that may hold the text, stars or the
 * placeholder instead. Edits change text_ first, then refreshLabel updates the label and the
 * widget's size, and only then is an event raised, so a listener sees the finished state. A tap
 * arrives through releaseUpEvent and attaches the field; insertText and deleteBackward ask only
 * whether the field is enabled, not whether it is attached.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

namespace engine::ui {

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx: 0xA9 masked with 0xC0 gives 0x80, while 'a'
// (0x61) gives 0x40 and starts a code point.
bool continuesSequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `count` code points (the Label's rule for where a code point starts).
size_t prefixBytes(const std::string& text, size_t count) {
    // Stops at the start of the code point after the last one wanted. For "aéb" (bytes 61 C3 A9
    // 62) and a count of 2, points reaches 2 at C3, A9 is skipped, and byte 3 is returned. A count
    // past the end gives the whole length.
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !continuesSequence(text[i])) {
            if (points == count) return i;
            ++points;
        }
    }
    return text.size();
}

}  // namespace

TextField* TextField::create() { return createObject<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createObject<TextField>(placeholder, fontName, fontSize);
}

TextField::TextField() = default;

TextField::~TextField() = default;

bool TextField::init() { return init(std::string(), std::string(), kDefaultFontSize); }

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    label_ = Label::createWithSystemFont(std::string(), fontName, fontSize);
    if (!label_ || !Widget::init()) return false;
    placeholder_ = placeholder;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    // The label was created empty, so the placeholder first appears here; following is already on,
    // so the widget takes the placeholder's size too.
    refreshLabel();
    return true;
}

size_t TextField::getStringLength() const { return Label::countGlyphs(text_); }

std::string TextField::limited(const std::string& text) const {
    if (!maxLengthEnabled_) return text;
    return text.substr(0, prefixBytes(text, static_cast<size_t>(std::max(0, maxLength_))));
}

void TextField::setString(const std::string& text) {
    // limited returns a new string, so the setters below can pass text_ itself to have it cut
    // again.
    text_ = limited(text);
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    updateContentSizeFromRenderer();
}

void TextField::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    updateContentSizeFromRenderer();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    // Text already held is cut at once, and turning the limit off does not bring it back. The
    // maximum starts at 0, which leaves nothing, so set the length first to keep the text.
    maxLengthEnabled_ = enabled;
    setString(text_);
}

void TextField::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    setString(text_);
}

void TextField::setPasswordEnabled(bool enabled) {
    passwordEnabled_ = enabled;
    refreshLabel();
}

void TextField::refreshLabel() {
    if (text_.empty()) {
        label_->setString(placeholder_);
    } else if (passwordEnabled_) {
        label_->setString(std::string(getStringLength(), '*'));
    } else {
        label_->setString(text_);
    }
    updateContentSizeFromRenderer();
}

Size TextField::getVirtualRendererSize() const { return label_ ? label_->getContentSize() : Size::ZERO; }

void TextField::onSizeChanged() {
    if (label_ && !isIgnoreContentAdaptWithSize()) {
        const Size& size = getContentSize();
        label_->setDimensions(size.width, size.height);
    }
}

// ---------------------------------------------------------------- keyboard

void TextField::releaseUpEvent() {
    // The touch and click callbacks may release the last other reference to this field, which is
    // still needed for attaching.
    RefPtr<TextField> keep(this);
    Widget::releaseUpEvent();
    attachWithIME();
}

void TextField::attachWithIME() {
    // The enabled state is tested again here because a callback run just before, during the tap,
    // may have disabled the field.
    if (attached_ || !isEnabled()) return;
    attached_ = true;
    raise(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared before the event, so a listener that calls detachWithIME again returns at the check
    // above instead of recursing.
    attached_ = false;
    raise(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& typed) {
    if (!isEnabled()) return;
    RefPtr<TextField> keep(this);
    size_t newline = typed.find('\n');
    // Typing "ab\ncd" inserts "ab", drops "cd" and detaches. Without a newline the position is
    // npos and substr takes the whole string.
    std::string before = typed.substr(0, newline);
    if (!before.empty()) {
        std::string next = limited(text_ + before);
        // With a maximum of 3 and "ab" held, typing "cd" gives "abc" and an event; typing more
        // then changes nothing and raises nothing.
        if (next != text_) {
            text_ = next;
            refreshLabel();
            raise(EventType::INSERT_TEXT);
        }
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (!isEnabled() || text_.empty()) return;
    size_t count = getStringLength();
    // Removes one whole code point, not one byte: for "aé" the count is 2, the first code point
    // ends at byte 1, and both bytes of "é" go.
    text_.erase(prefixBytes(text_, count - 1));
    refreshLabel();
    raise(EventType::DELETE_BACKWARD);
}

void TextField::raise(EventType type) {
    TextFieldCallback callback = fieldCallback_;
    if (callback) callback(this, type);
}

}  // namespace engine::ui
