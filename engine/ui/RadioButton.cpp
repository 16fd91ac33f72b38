/*
 * Lets a tap turn the button on but not off, and reports the change to its group, if it has one.
 */
#include "engine/ui/RadioButton.h"

#include "engine/ui/RadioButtonGroup.h"

namespace engine::ui {

RadioButton* RadioButton::create() { return createObject<RadioButton>(); }

RadioButton* RadioButton::create(const std::string& background, const std::string& cross, TextureResType type) {
    RadioButton* button = create();
    if (button) button->loadTextures(background, std::string(), cross, std::string(), std::string(), type);
    return button;
}

RadioButton::RadioButton() = default;

RadioButton::~RadioButton() {
    // The group holds plain pointers, so a dying button must take itself out.
    if (group_) group_->forget(this);
}

void RadioButton::onClicked() {
    if (isSelected()) return;
    setSelected(true);
    raise(EventType::SELECTED);
    // The button's own event comes first, before the group turns the others off.
    if (group_) group_->onButtonSelected(this);
}

}  // namespace engine::ui
