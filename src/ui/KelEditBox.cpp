/*
 * Covers the scene with a dimmed layer holding a one-line text box and a finish button. initUI
 * builds the controls, initClick connects the box's events to this layer, and initTxtoast fills
 * the box and opens the keyboard. The box must exist before the last two have any effect on it.
 * Editing events are only logged; the text reaches the callback through the finish button alone,
 * which also closes the layer.
 */
#include "ui/KelEditBox.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"

// The returned box is autoreleased, so the caller must add it to a parent or retain it to keep it.
KelEditBox* KelEditBox::create() {
    auto* box = new (std::nothrow) KelEditBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

// Something else may still hold the edit box after this layer is gone; clearing the delegate keeps
// it from calling a destroyed object.
KelEditBox::~KelEditBox() {
    if (editBox) editBox->setDelegate(nullptr);
}

bool KelEditBox::init() { return BaseCsbLayer::init(); }

void KelEditBox::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);

    engine::ui::Scale9Sprite* frame = engine::ui::Scale9Sprite::create("res/ui/course/common_edit_box.png");
    if (frame) {
        // The insets keep the picture's borders unstretched: of the box's height of 180, 65 + 65
        // stay fixed and 50 stretch.
        frame->setInsetTop(65);
        frame->setInsetRight(150);
        frame->setInsetLeft(150);
        frame->setInsetBottom(65);
    }
    editBox = engine::ui::EditBox::create(engine::Size(visible.width - 90, 180), frame);
    const std::string font = engine::FileUtils::getInstance()->fullPathForFilename(kFont);
    if (editBox) {
        editBox->setName(kEditBoxName);
        editBox->setPosition(visible.width * 0.5f, 1400);
        editBox->setFontColor(engine::Color3B::BLACK);
        editBox->setFont(font, 60);
        editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DEFAULT);
        editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        editBox->setPlaceholderFont(font, 60);
        editBox->setPlaceHolder("测试");
        editBox->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
        // On a view 1080 wide the box is 990 wide and its text area 780.
        editBox->setLabelAreaSize(engine::Size(visible.width - 300, 180));
    }

    doneButton = engine::ui::Button::create("res/ui/course/course_finish_Btn.png");
    if (doneButton) {
        doneButton->setName(kDoneName);
        doneButton->setPosition(engine::Vec2(visible.width * 0.5f, 1200));
        doneButton->setTitleColor(engine::Color3B::WHITE);
        doneButton->setTitleFontName(kFont);
        doneButton->setTitleFontSize(60);
        doneButton->setTitleText("完成");
        doneButton->addClickEventListener([this](engine::Ref*) { done(); });
        addChild(doneButton, 0);
    }
    if (editBox) addChild(editBox, 0);
}

void KelEditBox::initClick() {
    BaseCsbLayer::initClick();
    if (editBox) editBox->setDelegate(this);
}

void KelEditBox::done() {
    // The callback may itself remove this layer and drop its last reference; this one keeps the
    // object alive until removeFromParent has returned.
    engine::RefPtr<KelEditBox> keep(this);
    if (callback) callback(editBox ? editBox->getText() : std::string());
    removeFromParent();
}

// The text goes in before the keyboard opens, so editing starts from it. The placeholder given
// here replaces the one from initUI.
void KelEditBox::initTxtoast(const std::string& placeholder, const std::string& text) {
    if (!editBox) return;
    editBox->setText(text);
    editBox->setPlaceHolder(placeholder);
    editBox->openKeyboard();
}

void KelEditBox::editBoxEditingDidBegin(engine::ui::EditBox*) { engine::log("editBoxEditingDidBegin"); }

void KelEditBox::editBoxEditingDidEnd(engine::ui::EditBox* box) {
    engine::log("editBoxEditingDidEnd");
    engine::log("text =  %s", box ? box->getText().c_str() : "");
}

void KelEditBox::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {}

void KelEditBox::editBoxReturn(engine::ui::EditBox*) { engine::log("editBoxReturn"); }

void KelEditBox::editBoxEditingDidEndWithAction(engine::ui::EditBox*, EditBoxEndAction) {
    engine::log("editBoxEditingDidEndWithAction");
}
