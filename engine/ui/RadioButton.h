#pragma once

#include <string>

#include "engine/ui/CheckBox.h"

namespace engine::ui {

class RadioButtonGroup;

// A check box that a tap only turns on; inside a group, turning one on turns the others off.
class RadioButton : public CheckBox {
public:
    static RadioButton* create();
    static RadioButton* create(const std::string& background, const std::string& cross,
                               TextureResType type = TextureResType::LOCAL);
    RadioButton();
    ~RadioButton() override;

    RadioButtonGroup* getGroup() const { return group_; }

protected:
    void onClicked() override;

private:
    friend class RadioButtonGroup;
    RadioButtonGroup* group_ = nullptr;  // the group removes itself from its buttons when it goes
};

}  // namespace engine::ui
