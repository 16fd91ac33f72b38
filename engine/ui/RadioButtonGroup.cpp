/*
 * Keeps plain pointers to its buttons, each of which points back through group_; the two sides are
 * always changed together, so neither is left pointing at something gone. The selection is not
 * stored but read from the buttons, and selectOnly() is the one place here that changes it. Taps
 * arrive through onButtonSelected(), which also runs the group's callback.
 */
#include "engine/ui/RadioButtonGroup.h"

#include <algorithm>

#include "engine/ui/RadioButton.h"

namespace engine::ui {

RadioButtonGroup* RadioButtonGroup::create() { return createObject<RadioButtonGroup>(); }

RadioButtonGroup::RadioButtonGroup() = default;

RadioButtonGroup::~RadioButtonGroup() { removeAllRadioButtons(); }

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || button->group_ == this) return;
    // A button belongs to one group at a time, so the former one lets go first and may select
    // another button in its place.
    if (button->group_) button->group_->removeRadioButton(button);
    button->group_ = this;
    buttons_.push_back(button);
    // The new button is already in the list, so one that arrives selected counts here and goes to
    // the branch below, where it wins: adding B (on) to a group with A on turns A off.
    if (!allowedNoSelection_ && getSelectedButtonIndex() < 0) {
        selectOnly(buttons_.front());
    } else if (button->isSelected()) {
        selectOnly(button);
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end()) return;
    button->group_ = nullptr;
    buttons_.erase(it);
    // When the selected button leaves, the first one remaining takes over, without running the
    // group's callback.
    if (!allowedNoSelection_ && !buttons_.empty() && getSelectedButtonIndex() < 0) selectOnly(buttons_.front());
}

void RadioButtonGroup::removeAllRadioButtons() {
    // The buttons may outlive the group, and their destructors would otherwise call into it.
    for (RadioButton* button : buttons_) button->group_ = nullptr;
    buttons_.clear();
}

void RadioButtonGroup::forget(RadioButton* button) {
    // Called from the button's destructor, so the pointer is only compared, and no other button is
    // selected in its place.
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isSelected()) return static_cast<int>(i);
    }
    return -1;
}

void RadioButtonGroup::setSelectedButton(int index) {
    RadioButton* button = getRadioButtonByIndex(index);
    if (button) {
        selectOnly(button);
    } else if (index < 0 && allowedNoSelection_) {
        selectOnly(nullptr);
    }
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (button && button->group_ == this) selectOnly(button);
}

void RadioButtonGroup::selectOnly(RadioButton* button) {
    // Null matches no button, so it turns them all off.
    for (RadioButton* b : buttons_) b->setSelected(b == button);
}

void RadioButtonGroup::onButtonSelected(RadioButton* button) {
    selectOnly(button);
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    int index = it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
    // A copy is run, so the callback may set a new listener while it works.
    RadioButtonGroupCallback callback = groupCallback_;
    if (callback) callback(button, index, EventType::SELECT_CHANGED);
}

}  // namespace engine::ui
