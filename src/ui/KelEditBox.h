#pragma once

#include <functional>
#include <string>

#include "engine/ui/EditBoxDelegate.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
class EditBox;
}  // namespace engine::ui

// A full-screen, modal pop-up for one line of text typed on the phone's keyboard: a dimmed
// screen, a wide edit box near the top and a Done button below it. Done hands the edit box's text
// (also while the keyboard is still open) to the callback and closes the pop-up; there is no
// other way out. No layout file.
//
// The opener builds it (constructor, init, autorelease, or create()), calls initTxtoast and
// setCallBack and adds it to the running scene.
class KelEditBox : public BaseCsbLayer, public engine::ui::EditBoxDelegate {
public:
    using Callback = std::function<void(std::string)>;
    static constexpr const char* kFont = "res/fonts/zt1.TTF";
    // Node names of our own, so that scripts can find the box and its button.
    static constexpr const char* kEditBoxName = "editBox";
    static constexpr const char* kDoneName = "done";

    static KelEditBox* create();
    ~KelEditBox() override;
    bool init() override;
    void initUI() override;
    void initClick() override;

    virtual Callback getCallBack() const { return callback; }
    virtual void setCallBack(Callback value) { callback = std::move(value); }

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    void editBoxEditingDidEndWithAction(engine::ui::EditBox* box, EditBoxEndAction action) override;

    // The box's text and placeholder, then the keyboard opens.
    void initTxtoast(const std::string& placeholder, const std::string& text);

    engine::ui::EditBox* getEditBox() const { return editBox; }
    engine::ui::Button* getDoneButton() const { return doneButton; }

private:
    void done();

    Callback callback;
    engine::ui::EditBox* editBox = nullptr;
    engine::ui::Button* doneButton = nullptr;
};
