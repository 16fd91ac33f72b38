#pragma once

#include <string>
#include <vector>

#include "engine/math/Color4B.h"
#include "engine/math/Size.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextAlignment.h"

namespace engine {

// A line or block of text. Nothing is drawn, so text is measured by a fixed rule that gives the
// same numbers everywhere:
//   - every code point is fontSize x 0.5 wide (UTF-8: every byte that does not continue a sequence
//     starts one, and so does the first byte, so malformed text is measured too);
//   - a line is fontSize x 1.2 high;
//   - "\n" starts a new line;
//   - with a wrap width (the dimensions' width, or the max line width) a line holds at most
//     max(1, floor(wrapWidth / (fontSize x 0.5))) code points; it breaks after its last space when
//     it has one (the space is dropped), otherwise right at the limit.
// Content size: the dimensions' width when set, else the widest line; the dimensions' height when
// set, else the number of lines x the line height. Empty text has no lines. Anchor in the middle.
class Label : public Node {
public:
    enum class FontType { SYSTEM, TTF };
    static constexpr float kGlyphWidthFactor = 0.5f;
    static constexpr float kLineHeightFactor = 1.2f;
    static constexpr float kDefaultFontSize = 12.0f;

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font file is recorded, not read.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    Label();
    bool init() override;
    bool init(FontType type, const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const { return countGlyphs(text_); }
    FontType getFontType() const { return fontType_; }
    // The system font name, or the TTF file.
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    void setTTFFontFile(const std::string& fontFile);
    const std::string& getTTFFontFile() const { return font_; }
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return fontSize_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlignment_ = h;
        vAlignment_ = v;
    }

    // A width or height of 0 means "follow the text".
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    // Wraps at this width but keeps the width of the widest line; 0 for none.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    // Recorded text effects.
    void enableOutline(const Color4B& color, int size = -1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();
    bool hasOutline() const { return outlineSize_ > 0; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return outlineSize_; }
    bool hasShadow() const { return shadow_; }

    float getLineHeight() const { return lineHeightFor(fontSize_); }
    // Made when first asked for: most labels are only measured.
    const std::vector<std::string>& getLines() const;
    size_t getStringNumLines() const { return lineCount_; }

    // The measuring rule, for widgets that lay text out the same way.
    static size_t countGlyphs(const std::string& utf8);
    static float glyphWidthFor(float fontSize) { return fontSize * kGlyphWidthFactor; }
    static float lineHeightFor(float fontSize) { return fontSize * kLineHeightFactor; }
    // Lines of the text wrapped at the width (0 or less: no wrapping).
    static std::vector<std::string> wrap(const std::string& text, float fontSize, float wrapWidth);
    // Content size of the text under the rule above.
    static Size measure(const std::string& text, float fontSize, const Size& dimensions, float maxLineWidth = 0.0f);

private:
    void relayout(bool changed);

    FontType fontType_ = FontType::SYSTEM;
    std::string text_;
    std::string font_;
    float fontSize_ = kDefaultFontSize;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadow_ = false;
    Size measuredSize_;
    bool measured_ = false;
    size_t lineCount_ = 0;
    mutable bool linesValid_ = true;
    mutable std::vector<std::string> lines_;
};

}  // namespace engine
