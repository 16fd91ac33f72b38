/*
 * Measures text by a fixed rule and breaks it into lines. wrapInto() does the walk for two uses:
 * without an output vector it yields only the line count and the widest line, which sizeFor()
 * turns into a size; with one it stores the lines too. The layout setters go through relayout(),
 * which takes the numbers at once and marks the line strings stale, and getLines() builds those on
 * demand. Both must derive the wrap width in the same way, or the count and the lines would
 * disagree.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits decide.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Glyphs a line may hold at this width; 0: no wrapping.
size_t wrapLimit(float fontSize, float wrapWidth) {
    float glyph = Label::glyphWidthFor(fontSize);
    if (wrapWidth <= 0.0f || glyph <= 0.0f) return 0;
    float fit = std::floor(wrapWidth / glyph);
    // At font size 20 a glyph is 10 wide, so a width of 95 fits 9 glyphs, and a width of 5 is
    // raised to 1. A count above 1e9 is treated as no wrapping, which keeps the cast in range.
    return fit < 1.0f ? 1 : (fit > 1.0e9f ? 0 : static_cast<size_t>(fit));
}

struct Wrapped {
    size_t lines = 0;
    size_t widest = 0;  // in glyphs
};

// The wrapping rule on byte offsets: a line under construction is always a run of whole glyphs,
// so it is kept as a start offset and a glyph count rather than copied glyph by glyph. `out` may
// be null when only the numbers are wanted.
Wrapped wrapInto(const std::string& text, size_t limit, std::vector<std::string>* out) {
    Wrapped result;
    if (text.empty()) return result;
    auto emit = [&](size_t from, size_t to, size_t glyphs) {
        if (out) out->emplace_back(text, from, to - from);
        ++result.lines;
        result.widest = std::max(result.widest, glyphs);
    };
    const size_t size = text.size();
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // The last paragraph runs to the end of the text. After a trailing newline start equals
        // size, so "a\n" gives "a" and one empty line.
        if (end == std::string::npos) end = size;
        if (limit == 0) {
            // The whole paragraph is one line: only its glyphs are counted.
            size_t glyphs = end > start ? 1 : 0;
            for (size_t i = start + 1; i < end; ++i) {
                if (!isContinuation(static_cast<unsigned char>(text[i]))) ++glyphs;
            }
            emit(start, end, glyphs);
            if (end == size) break;
            start = end + 1;
            continue;
        }
        size_t lineStart = start;
        size_t count = 0;
        size_t space = std::string::npos;  // offset of the last lone space in the line
        size_t beforeSpace = 0;            // glyphs before it
        // The first byte of a paragraph starts a glyph even when it is a stray continuation byte.
        for (size_t i = start; i < end;) {
            size_t j = i + 1;
            while (j < end && isContinuation(static_cast<unsigned char>(text[j]))) ++j;
            bool isSpace = j - i == 1 && text[i] == ' ';
            if (count == limit) {
                // A space that comes just after a full line is the break itself and is dropped:
                // with limit 5, "ab cd ef" gives "ab cd" and "ef".
                if (isSpace) {
                    emit(lineStart, i, count);
                    lineStart = j;
                    count = 0;
                    space = std::string::npos;
                    i = j;
                    continue;
                }
                if (space != std::string::npos) {
                    // Break at the remembered space and carry the glyphs after it over. With limit
                    // 5, "ab cdef" emits "ab" on reaching the e, and count falls from 5 to 2 for
                    // the "cd" already read.
                    emit(lineStart, space, beforeSpace);
                    count -= beforeSpace + 1;
                    lineStart = space + 1;
                    space = std::string::npos;
                } else {
                    emit(lineStart, i, count);
                    lineStart = i;
                    count = 0;
                }
            }
            if (isSpace) {
                space = i;
                beforeSpace = count;
            }
            ++count;
            i = j;
        }
        // Emits what is left even when it is empty, so a blank line between two newlines still
        // counts.
        emit(lineStart, end, count);
        if (end == size) break;
        start = end + 1;
    }
    return result;
}

// A set width or height wins over the measured one, each on its own. Three lines at font size 10
// with no set height are 36 high.
Size sizeFor(const Wrapped& wrapped, float fontSize, const Size& dimensions) {
    float width = dimensions.width > 0.0f ? dimensions.width
                                          : static_cast<float>(wrapped.widest) * Label::glyphWidthFor(fontSize);
    float height = dimensions.height > 0.0f ? dimensions.height
                                            : static_cast<float>(wrapped.lines) * Label::lineHeightFor(fontSize);
    return Size(width, height);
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
    // Clamped here as in the setters, so the layout never works with a negative size.
    fontSize_ = std::max(0.0f, fontSize);
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout(true);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout(true);
}

// The font does not enter the measuring rule, so neither font setter needs a relayout.
void Label::setSystemFontName(const std::string& font) {
    fontType_ = FontType::SYSTEM;
    font_ = font;
}

void Label::setTTFFontFile(const std::string& fontFile) {
    fontType_ = FontType::TTF;
    font_ = fontFile;
}

void Label::setFontSize(float size) {
    float fontSize = std::max(0.0f, size);
    bool changed = fontSize != fontSize_;
    fontSize_ = fontSize;
    // Called even when nothing changed: relayout() then puts the measured size back if
    // setContentSize() was used in between.
    relayout(changed);
}

void Label::setDimensions(float width, float height) {
    Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    bool changed = dimensions != dimensions_;
    dimensions_ = dimensions;
    relayout(changed);
}

void Label::setMaxLineWidth(float width) {
    float maxLineWidth = std::max(0.0f, width);
    bool changed = maxLineWidth != maxLineWidth_;
    maxLineWidth_ = maxLineWidth;
    relayout(changed);
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    // The default of -1 becomes 1, because hasOutline() takes a size above 0 to mean that the
    // outline is on.
    outlineSize_ = size > 0 ? size : 1;
}

void Label::enableShadow(const Color4B&, const Size&, int) { shadow_ = true; }

void Label::disableEffect() {
    outlineSize_ = 0;
    shadow_ = false;
}

// Every setting of the text, font size, dimensions or max line width comes here. The text is
// measured again only when one of them changed; the content size is set either way.
void Label::relayout(bool changed) {
    if (changed || !measured_) {
        float wrapWidth = dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
        Wrapped wrapped = wrapInto(text_, wrapLimit(fontSize_, wrapWidth), nullptr);
        lineCount_ = wrapped.lines;
        // Only the numbers are renewed here; this tells getLines() that its strings belong to the
        // old layout.
        linesValid_ = false;
        measuredSize_ = sizeFor(wrapped, fontSize_, dimensions_);
        measured_ = true;
    }
    setContentSize(measuredSize_);
}

// Returns a reference to the cache, which the next rebuild overwrites, so a caller that keeps the
// lines past a setter should copy them.
const std::vector<std::string>& Label::getLines() const {
    if (!linesValid_) {
        float wrapWidth = dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
        lines_.clear();
        wrapInto(text_, wrapLimit(fontSize_, wrapWidth), &lines_);
        linesValid_ = true;
    }
    return lines_;
}

// Counts the first byte even if it is a continuation byte, as wrapInto() does. A newline counts as
// one glyph here, while wrapInto() leaves it out of the lines.
size_t Label::countGlyphs(const std::string& utf8) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (i == 0 || !isContinuation(static_cast<unsigned char>(utf8[i]))) ++count;
    }
    return count;
}

std::vector<std::string> Label::wrap(const std::string& text, float fontSize, float wrapWidth) {
    std::vector<std::string> lines;
    wrapInto(text, wrapLimit(fontSize, wrapWidth), &lines);
    return lines;
}

Size Label::measure(const std::string& text, float fontSize, const Size& dimensions, float maxLineWidth) {
    float wrapWidth = dimensions.width > 0.0f ? dimensions.width : maxLineWidth;
    return sizeFor(wrapInto(text, wrapLimit(fontSize, wrapWidth), nullptr), fontSize, dimensions);
}

}  // namespace engine
