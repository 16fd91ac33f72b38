#pragma once

#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The joystick's three-step first-use guide: it dims the joystick and takes every touch, shows a
// text per step with a pointing hand in steps 1 and 3 and a sample handle held in step 2, and
// moves on with "next". After the third step it stores "joystickGuide" true and goes.
class JoystickGuide : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/guide/devlistGuide.csb";
    static constexpr const char* kDoneKey = "joystickGuide";

    // Null when the layout does not load.
    static JoystickGuide* create();

    void initUI() override;
    void initData() override;
    void initClick() override;
    // Shows the step after the current one, or ends the guide.
    void showGuide();

    // The number of steps shown so far.
    int getStep() const { return step_; }

private:
    engine::ui::Button* next_ = nullptr;
    engine::Node* pemra_ = nullptr;
    engine::Node* hand_ = nullptr;
    engine::ui::Text* text_ = nullptr;
    engine::Node* sample_ = nullptr;
    int step_ = 0;
};
