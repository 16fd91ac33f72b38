/*
 * Forwards text and style settings to one Label and keeps the widget's content size in step with
 * it. While the widget follows its text, size flows from the label to the widget: changes of
 * string, font size or text area end in labelChanged, which reads the label's size again. With a
 * custom size it flows the other way, from onSizeChanged into the label's dimensions. The setters
 * and getters use the label without a check, so init must have succeeded before they are called.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() { return createObject<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createObject<Text>(text, fontName, fontSize);
}

Text::Text() = default;

Text::~Text() = default;

bool Text::init() { return init(std::string(), std::string(), kDefaultFontSize); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    label_ = Label::createWithSystemFont(text, fontName, fontSize);
    // The label has to exist before Widget::init, which applies a first content size and so
    // reaches onSizeChanged; the widget does not follow its content yet at that point, so
    // onSizeChanged uses the label at once.
    if (!label_ || !Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    if (text == label_->getString()) return;
    label_->setString(text);
    labelChanged();
}

const std::string& Text::getString() const { return label_->getString(); }

size_t Text::getStringLength() const { return label_->getStringLength(); }

void Text::setFontName(const std::string& name) { label_->setSystemFontName(name); }

const std::string& Text::getFontName() const { return label_->getSystemFontName(); }

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    labelChanged();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }

TextHAlignment Text::getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }

TextVAlignment Text::getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

void Text::setTextAreaSize(const Size& size) {
    textAreaSize_ = size;
    label_->setDimensions(size.width, size.height);
    // Following, an area of (740, 0) only shapes the label and the widget takes the size that
    // results. Otherwise the area becomes the custom size, so (200, 50) makes the widget exactly
    // 200 by 50.
    if (isIgnoreContentAdaptWithSize()) {
        labelChanged();
    } else {
        setContentSize(size);
    }
}

const Size& Text::getTextAreaSize() const { return textAreaSize_; }

Size Text::getAutoRenderSize() const { return Label::measure(label_->getString(), label_->getFontSize(), Size::ZERO); }

void Text::enableOutline(const Color4B& color, int size) { label_->enableOutline(color, size); }

void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    label_->enableShadow(color, offset, blur);
}

void Text::disableEffect() { label_->disableEffect(); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // Following the text: the text area alone shapes the label. Otherwise the custom size does.
    if (ignore) label_->setDimensions(textAreaSize_.width, textAreaSize_.height);
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    // A size that came from the label must not be written back as its dimensions: the measured
    // size would become a fixed area, and longer text set later would be wrapped inside it.
    if (!isIgnoreContentAdaptWithSize()) {
        const Size& size = getContentSize();
        label_->setDimensions(size.width, size.height);
    }
}

Size Text::getVirtualRendererSize() const { return label_ ? label_->getContentSize() : Size::ZERO; }

void Text::labelChanged() { updateContentSizeFromRenderer(); }

}  // namespace engine::ui
