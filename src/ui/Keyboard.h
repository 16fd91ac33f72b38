#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"
#include "ui/DigitalEdit.h"

namespace engine {
class Label;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine

// The on-screen numeric keypad of a DigitalEdit: the keys 0 to 9, ".", "-", delete and close from
// the layout kLayout, laid over everything on its host. A touch anywhere outside its keys closes
// it. It watches its field: a key pressed after the field is gone only closes the keypad. While it
// closes it takes no keys and no second close, so each opening tells return and end once.
class Keyboard : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/DigitalEdit/digitalEdit.csb";
    static constexpr const char* kName = "MyDigitalEdit";
    static constexpr int kTagDelete = 10;
    static constexpr int kTagClose = 13;
    static constexpr int kTagPreviewBar = 101;
    static constexpr int kTagPreviewLabel = 102;
    static constexpr float kMoveTime = 0.35f;

    static Keyboard* create();
    ~Keyboard() override;
    // The layer and a swallowing touch listener that closes the keypad.
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    virtual DigitalEdit* getDigitalEdit() const { return digitalEdit.get(); }
    virtual void setDigitalEdit(DigitalEdit* field);

    // Builds the keys, once: the number keys turned out of view, handlers and tags on every key,
    // and with the preview location the bar at the top of the screen.
    void initKeyboard();
    // Opens (true) or closes the keypad, telling the field's delegate.
    void moveAction(bool open);
    // Both labels refreshed, then the delegate's text change.
    void updateText();
    // A key with its tag: 0 to 9, 11 and 12 append their title, 10 deletes, 13 closes.
    void pressKey(int tag, engine::ui::Button* key);

    bool isClosing() const { return closing; }
    engine::Node* getLayoutRoot() const { return layoutRoot; }
    engine::Label* getPreviewLabel() const { return previewLabel; }
    engine::ui::ImageView* getPreviewBar() const { return previewBar; }

private:
    void flashHighlight(engine::ui::Button* key);
    void refreshPreview(const std::string& text);
    engine::Node* find(const char* name) const;

    engine::Node* layoutRoot = nullptr;
    engine::Label* previewLabel = nullptr;
    engine::WeakPtr<DigitalEdit> digitalEdit;
    engine::Node* keyPanel = nullptr;
    engine::ui::ImageView* previewBar = nullptr;
    DigitalEdit::EditLocation editLocation = DigitalEdit::kLocationTurnIn;
    bool closing = false;
};
