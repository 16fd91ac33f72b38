#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class RadioButton;

// Radio buttons of which at most one is selected. Without "no selection allowed" (the default) the
// first button added is selected at once. Turning a button on by a tap raises SELECT_CHANGED with
// the button and its index; setSelectedButton does not. Buttons are not retained: a button that
// goes leaves the group.
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using RadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    static RadioButtonGroup* create();
    RadioButtonGroup();
    ~RadioButtonGroup() override;

    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    int getNumberOfRadioButtons() const { return static_cast<int>(buttons_.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // -1 when none is selected.
    int getSelectedButtonIndex() const;
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    void setAllowedNoSelection(bool allowed) { allowedNoSelection_ = allowed; }
    bool isAllowedNoSelection() const { return allowedNoSelection_; }

    void addEventListener(RadioButtonGroupCallback callback) { groupCallback_ = std::move(callback); }

private:
    friend class RadioButton;
    void onButtonSelected(RadioButton* button);
    void forget(RadioButton* button);
    void selectOnly(RadioButton* button);

    std::vector<RadioButton*> buttons_;
    bool allowedNoSelection_ = false;
    RadioButtonGroupCallback groupCallback_;
};

}  // namespace engine::ui
