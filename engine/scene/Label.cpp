#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Splits into code points; stray continuation bytes stick to the code point before them.
std::vector<std::string> glyphsOf(const std::string& text) {
    std::vector<std::string> glyphs;
    for (size_t i = 0; i < text.size();) {
        size_t j = i + 1;
        while (j < text.size() && isContinuation(static_cast<unsigned char>(text[j]))) ++j;
        glyphs.emplace_back(text, i, j - i);
        i = j;
    }
    return glyphs;
}

std::string join(const std::vector<std::string>& glyphs, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) out += glyphs[i];
    return out;
}

}  // namespace

Label* Label::create() { return createObject<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createObject<Label>(FontType::SYSTEM, text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createObject<Label>(FontType::TTF, text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Label::init() { return Node::init(); }

bool Label::init(FontType type, const std::string& text, const std::string& font, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    fontType_ = type;
    text_ = text;
    font_ = font;
    fontSize_ = std::max(0.0f, fontSize);
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    fontType_ = FontType::SYSTEM;
    font_ = font;
}

void Label::setTTFFontFile(const std::string& fontFile) {
    fontType_ = FontType::TTF;
    font_ = fontFile;
}

void Label::setFontSize(float size) {
    fontSize_ = std::max(0.0f, size);
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    outlineSize_ = size > 0 ? size : 1;
}

void Label::enableShadow(const Color4B&, const Size&, int) { shadow_ = true; }

void Label::disableEffect() {
    outlineSize_ = 0;
    shadow_ = false;
}

void Label::relayout() {
    float wrapWidth = dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
    lines_ = wrap(text_, fontSize_, wrapWidth);
    setContentSize(measure(text_, fontSize_, dimensions_, maxLineWidth_));
}

size_t Label::countGlyphs(const std::string& utf8) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (i == 0 || !isContinuation(static_cast<unsigned char>(utf8[i]))) ++count;
    }
    return count;
}

std::vector<std::string> Label::wrap(const std::string& text, float fontSize, float wrapWidth) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t limit = 0;  // 0: no wrapping
    float glyph = glyphWidthFor(fontSize);
    if (wrapWidth > 0.0f && glyph > 0.0f) {
        float fit = std::floor(wrapWidth / glyph);
        limit = fit < 1.0f ? 1 : (fit > 1.0e9f ? 0 : static_cast<size_t>(fit));
    }
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> glyphs = glyphsOf(paragraph);
        if (limit == 0) {
            lines.push_back(paragraph);
        } else {
            std::vector<std::string> current;
            for (const std::string& g : glyphs) {
                if (current.size() == limit) {
                    if (g == " ") {
                        lines.push_back(join(current, 0, current.size()));
                        current.clear();
                        continue;
                    }
                    auto space = std::find(current.rbegin(), current.rend(), std::string(" "));
                    if (space != current.rend()) {
                        size_t at = static_cast<size_t>(current.rend() - space) - 1;
                        lines.push_back(join(current, 0, at));
                        current.erase(current.begin(), current.begin() + static_cast<long>(at) + 1);
                    } else {
                        lines.push_back(join(current, 0, current.size()));
                        current.clear();
                    }
                }
                current.push_back(g);
            }
            lines.push_back(join(current, 0, current.size()));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

Size Label::measure(const std::string& text, float fontSize, const Size& dimensions, float maxLineWidth) {
    float wrapWidth = dimensions.width > 0.0f ? dimensions.width : maxLineWidth;
    std::vector<std::string> lines = wrap(text, fontSize, wrapWidth);
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, countGlyphs(line));
    float width = dimensions.width > 0.0f ? dimensions.width : static_cast<float>(widest) * glyphWidthFor(fontSize);
    float height =
        dimensions.height > 0.0f ? dimensions.height : static_cast<float>(lines.size()) * lineHeightFor(fontSize);
    return Size(width, height);
}

}  // namespace engine
