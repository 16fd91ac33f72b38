#pragma once

#include <cstdint>
#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
namespace ui {
class Button;
}
}  // namespace engine
class DigitalEditDelegate;

// A tappable number field: a tap slides an on-screen numeric keypad (Keyboard) onto the host node,
// and the field reports to its delegate when the keypad opens, when the text changes and when the
// keypad closes (return, then end). The host is watched, not owned.
class DigitalEdit : public engine::Layer {
public:
    using EditType = int;
    using EditLocation = int;
    // How the keypad comes into view.
    static constexpr EditLocation kLocationSlideScene = 1;  // the running scene slides up by the panel
    static constexpr EditLocation kLocationTurnIn = 2;      // the key groups turn in where they are
    static constexpr EditLocation kLocationPreview = 3;     // as 2, with a bar at the top showing the text

    // A layer with a nine-slice button of the picture (normal and pressed) of that size, which
    // does not swallow touches, and the field's label above it. Null when the layer init fails.
    static DigitalEdit* create(const engine::Size& size, const std::string& backgroundPicture, engine::Node* host,
                               EditLocation editLocation, EditType editType);
    ~DigitalEdit() override;
    using engine::Layer::init;
    bool init(const engine::Size& size, const std::string& backgroundPicture, engine::Node* host,
              EditLocation editLocation, EditType editType);

    virtual bool getEnabled() const { return enabled; }
    virtual void setEnabled(bool on) { enabled = on; }
    virtual int getMaxLength() const { return maxLength; }
    virtual void setMaxLength(int length) { maxLength = length; }
    virtual DigitalEditDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(DigitalEditDelegate* target) { delegate = target; }

    // Text, label, then the delegate's text change.
    void setText(const std::string& value);
    const std::string& getText() const { return text; }
    void setLabelPosition(const engine::Vec2& point);
    // Label refreshed, then the delegate's text change.
    void updateText();
    // Opens the keypad on the host unless the field is disabled or the host has one open.
    void showKeyboard();

    EditLocation getEditLocation() const { return editLocation; }
    EditType getEditType() const { return editType; }
    engine::Node* getHost() const { return host.get(); }
    engine::Label* getLabel() const { return label; }
    engine::ui::Button* getButton() const { return button; }

private:
    bool enabled = true;
    int32_t maxLength = 10;
    DigitalEditDelegate* delegate = nullptr;
    EditType editType = 0;  // kept, not read
    EditLocation editLocation = kLocationTurnIn;
    std::string text;
    engine::WeakPtr<engine::Node> host;
    engine::Label* label = nullptr;
    engine::ui::Button* button = nullptr;
};
