#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextAlignment.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A text widget. Its renderer is a Label, so it is measured by the Label's rule.
//
// By default it follows its text: the content size is the Label's size (with a text area of
// (740, 0): 740 wide and as many lines as the wrapped text needs). ignoreContentAdaptWithSize(false)
// makes the custom size the text area instead. Not touch-enabled.
class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 10.0f;

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    Text();
    ~Text() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // Width 0: no wrapping; height 0: as many lines as needed.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    // The size of the text on one line per "\n", without a text area.
    Size getAutoRenderSize() const;

    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();

    void ignoreContentAdaptWithSize(bool ignore) override;
    Label* getVirtualRenderer() override { return label_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;

private:
    void labelChanged();

    RefPtr<Label> label_;
    Size textAreaSize_;
};

}  // namespace engine::ui
