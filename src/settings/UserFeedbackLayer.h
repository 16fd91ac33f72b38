#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine::ui {
class RadioButtonGroup;
}

// The feedback form: four kinds of feedback to choose from, a message and Submit, which sends the
// message with its kind and the fixed contact text. The contact entry is built but never shown.
// Results come as dialogs, also after the form has closed. Modal.
class UserFeedbackLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/set/UserFeedbackLayer.csb";
    static constexpr const char* kContact = "13012345678";
    static constexpr const char* kEntryBackground = "ui/UserFeedback/ui_feedback_bg_001.png";
    static constexpr const char* kBox = "ui/UserFeedback/ui_feedback_bt_001.png";
    static constexpr const char* kBoxMark = "ui/UserFeedback/ui_feedback_bt_002.png";
    static constexpr const char* kFont = "res/fonts/zt1.TTF";
    // The kind sent for the boxes 1 to 4.
    static constexpr int kTypes[4] = {0, 2, 3, 1};

    UserFeedbackLayer() = default;
    // False only when the layer cannot be made.
    bool init() override;
    // Submit.
    void onClickOkItem(engine::Ref*);

    int getType() const { return type; }
    engine::ui::RadioButtonGroup* getGroup() const { return group; }

    // Whether the whole text is an e-mail address, or a phone number, by the form's patterns.
    static bool StringVerificationEmail(std::string text);
    static bool StringVerificationPhone(std::string text);

private:
    void onSelect(int index);

    int type = 0;
    engine::ui::RadioButtonGroup* group = nullptr;
};
