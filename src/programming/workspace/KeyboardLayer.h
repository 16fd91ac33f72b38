#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"
#include "programming/workspace/KeyboardType.h"

namespace engine::ui {
class Text;
}
class ElementDropList;

// The number editor of a block: a keypad (up to seven bytes, a sign key and backspace) or a speed
// slider (-100 to 100 in steps of ten), the mode chosen by the widget and kept. Every change goes
// to the widget's button at once; "Button_21" closes it (an empty text becomes "0"). Modal behind
// a dim mask.
class KeyboardLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/programming/proKeyboardLayer.csb";
    static constexpr size_t kMaxBytes = 7;
    static constexpr int kMaxPercent = 200;

    static KeyboardLayer* create();
    KeyboardLayer();
    ~KeyboardLayer() override;
    // False when the layout does not load.
    bool init() override;

    virtual ElementDropList* getDropListDelegate() const;
    virtual void setDropListDelegate(ElementDropList* widget);

    // The keys, the slider, the mode buttons and the close button.
    void addCallback();
    // Sets the mode and shows its controls; the mode buttons take no taps.
    void initKeyboard(KeyboardType mode);
    // A key of "Node_1" other than backspace.
    void onNumBtnCallback(engine::Ref* key);
    // Backspace.
    void onFunBtnCallback(engine::Ref* key);
    // Shows the text and hands a copy to the widget.
    void updateText();
    // The slider moved to a percent (0..200).
    void onSliderPercent(int percent);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    KeyboardType getMode() const { return mode_; }
    engine::Node* getRoot() const { return root_; }

    // The slider's percent for a text: its leading integer (optional sign, then digits; 0 when it
    // does not begin so) plus 100, held to 0..200 whatever the size of the number.
    static int percentFor(const std::string& text);
    // What the slider writes for a percent: p - p mod 10 - 100.
    static int valueFor(int percent);

private:
    engine::Node* node(const std::string& name) const;

    engine::Node* root_ = nullptr;
    engine::ui::Text* textLabel_ = nullptr;
    KeyboardType mode_ = 0;
    std::string text_ = "2";
    engine::WeakPtr<ElementDropList> dropListDelegate_;
};
