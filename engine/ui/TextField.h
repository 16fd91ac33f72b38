#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A one-line text entry. Touch-enabled and swallowing; a tap on an enabled field attaches it to the
// keyboard. There is no keyboard here: typing is done through insertText and deleteBackward, which
// a test or the headless driver calls (a disabled field takes nothing). Lengths count UTF-8 code
// points; with the maximum length on, typed text is cut to what still fits. A "\n" in typed text
// ends the entry: the text before it is inserted and the field detaches.
//
// The renderer shows the text, or the placeholder while the text is empty (stars in password mode),
// and the field follows its size unless a custom size is set.
class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using TextFieldCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kDefaultFontSize = 10.0f;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    TextField();
    ~TextField() override;
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);

    // Cut to the maximum length when that is on; raises nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color) { placeholderColor_ = color; }
    void setPlaceHolderColor(const Color3B& color) { placeholderColor_ = Color4B(color, 255); }
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setFontName(const std::string& name) { label_->setSystemFontName(name); }
    const std::string& getFontName() const { return label_->getSystemFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    void setTextAreaSize(const Size& size);

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return passwordEnabled_; }
    void setCursorEnabled(bool enabled) { cursorEnabled_ = enabled; }
    bool isCursorEnabled() const { return cursorEnabled_; }
    // Recorded.
    void setTouchAreaEnabled(bool enabled) { touchAreaEnabled_ = enabled; }
    void setTouchSize(const Size& size) { touchSize_ = size; }
    const Size& getTouchSize() const { return touchSize_; }

    // --- the keyboard
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }
    void insertText(const std::string& typed);
    void deleteBackward();

    void addEventListener(TextFieldCallback callback) { fieldCallback_ = std::move(callback); }

    Label* getVirtualRenderer() override { return label_.get(); }
    Size getVirtualRendererSize() const override;

protected:
    void releaseUpEvent() override;
    void onSizeChanged() override;

private:
    void refreshLabel();
    std::string limited(const std::string& text) const;
    void raise(EventType type);

    RefPtr<Label> label_;
    std::string text_;
    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(166, 166, 166, 255);
    Color4B textColor_ = Color4B::WHITE;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool passwordEnabled_ = false;
    bool cursorEnabled_ = false;
    bool touchAreaEnabled_ = false;
    Size touchSize_;
    bool attached_ = false;
    TextFieldCallback fieldCallback_;
};

}  // namespace engine::ui
