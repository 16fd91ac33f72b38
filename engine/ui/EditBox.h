#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A text box edited with the phone's system keyboard. There is no keyboard here: the box records
// its settings, opens and closes a pretend keyboard, and the keyboard's reports are made by calling
// the simulate... helpers, as a test or the headless driver does.
//
// Touch-enabled and swallowing; a tap on an enabled box opens the keyboard (editBoxEditingDidBegin).
// simulateTextInput replaces the text with what the keyboard holds (cut to the maximum length when
// one is set) and calls editBoxTextChanged. Ending the session (simulateReturn, simulateEndEditing,
// closeKeyboard) closes the keyboard and calls editBoxEditingDidEnd, editBoxEditingDidEndWithAction
// and editBoxReturn, in that order. setText raises nothing. The delegate is not owned.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    using EditBoxEndAction = EditBoxDelegate::EditBoxEndAction;

    static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                           Scale9Sprite* disabled = nullptr);
    static EditBox* create(const Size& size, const std::string& normalFile,
                           TextureResType type = TextureResType::LOCAL);
    EditBox();
    ~EditBox() override;
    bool init() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                                         Scale9Sprite* disabled = nullptr);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name) { textLabel_->setSystemFontName(name); }
    const std::string& getFontName() const { return textLabel_->getSystemFontName(); }
    void setFontSize(float size) { textLabel_->setFontSize(size); }
    float getFontSize() const { return textLabel_->getFontSize(); }
    void setFontColor(const Color3B& color) { textLabel_->setTextColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color) { textLabel_->setTextColor(color); }
    const Color4B& getFontColor() const { return textLabel_->getTextColor(); }
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontName(const std::string& name) { placeholderLabel_->setSystemFontName(name); }
    const std::string& getPlaceholderFontName() const { return placeholderLabel_->getSystemFontName(); }
    void setPlaceholderFontSize(float size) { placeholderLabel_->setFontSize(size); }
    float getPlaceholderFontSize() const { return placeholderLabel_->getFontSize(); }
    void setPlaceholderFontColor(const Color3B& color) { placeholderLabel_->setTextColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color) { placeholderLabel_->setTextColor(color); }
    const Color4B& getPlaceholderFontColor() const { return placeholderLabel_->getTextColor(); }
    void setPlaceHolder(const std::string& text) { placeholderLabel_->setString(text); }
    const std::string& getPlaceHolder() const { return placeholderLabel_->getString(); }
    // 0 or less: no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return textLabel_->getHorizontalAlignment(); }
    // The area the text and the placeholder are laid out in.
    void setLabelAreaSize(const Size& size);
    const Size& getLabelAreaSize() const { return labelAreaSize_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    Scale9Sprite* getBackgroundNormal() const { return normal_.get(); }
    Scale9Sprite* getBackgroundPressed() const { return pressed_.get(); }
    Scale9Sprite* getBackgroundDisabled() const { return disabled_.get(); }
    Label* getTextLabel() const { return textLabel_.get(); }
    Label* getPlaceholderLabel() const { return placeholderLabel_.get(); }

    // --- the pretend keyboard
    // Does nothing while disabled or already open.
    void openKeyboard();
    void closeKeyboard() { simulateEndEditing(EditBoxEndAction::UNKNOWN); }
    bool isKeyboardOpen() const { return keyboardOpen_; }
    void simulateTextInput(const std::string& text);
    void simulateReturn() { simulateEndEditing(EditBoxEndAction::RETURN); }
    // Does nothing while the keyboard is closed.
    void simulateEndEditing(EditBoxEndAction action);

    Scale9Sprite* getVirtualRenderer() override { return normal_.get(); }

protected:
    void releaseUpEvent() override;
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> normal_;
    RefPtr<Scale9Sprite> pressed_;
    RefPtr<Scale9Sprite> disabled_;
    RefPtr<Label> textLabel_;
    RefPtr<Label> placeholderLabel_;
    std::string text_;
    int maxLength_ = -1;
    InputMode inputMode_ = InputMode::ANY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    Size labelAreaSize_;
    EditBoxDelegate* delegate_ = nullptr;
    bool keyboardOpen_ = false;
};

}  // namespace engine::ui
