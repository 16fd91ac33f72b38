/*
 * Walks the user through up to five steps over the home scene: four title-bar buttons, each seen
 * through a hole in a dark cover, then the wheel. initUI builds the cover and finds the layout's
 * nodes, initData starts at step 0, and each tap on "next" leads to showGuide. Between calls step_
 * holds the step to be shown next. The steps reuse the same text, button and arrow nodes, so each
 * one has to set or hide what the previous one left.
 */
#include "shell/MainGuide.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// One row per title-bar button; the points go through place() before use. key names both the text
// and the spoken guide.
struct TitleStep {
    engine::Vec2 hole;
    engine::Vec2 arrow;
    bool mirrored;
    engine::Vec2 text;
    const char* key;
    engine::Vec2 next;
    bool fromRight;  // x keeps its distance from the right edge
};

// Bluetooth, notice, settings and user, as the home scene's title bar places them.
const TitleStep kTitleSteps[] = {
    {{135, 1391}, {200, 1210}, false, {300, 1085}, "guide_main_1", {530, 800}, false},
    {{325, 1391}, {385, 1210}, false, {480, 1100}, "guide_main_2", {650, 900}, false},
    {{1730, 1394}, {1665, 1210}, true, {1080, 1100}, "guide_main_3", {1290, 790}, true},
    {{1911, 1394}, {1845, 1215}, true, {1255, 1135}, "guide_main_4", {1485, 900}, true},
};

engine::Vec2 place(const engine::Vec2& p, bool fromRight) {
    return fromRight ? CommonManager::getInstance()->changePos(p, true, true) : p;
}

// x spread over the visible width.
engine::Vec2 spread(float x, float y) { return CommonManager::getInstance()->changePos(engine::Vec2(x, y), false, false); }

}  // namespace

MainGuide* MainGuide::create() { return createWithCsb<MainGuide>(kLayout); }

void MainGuide::initUI() {
    dark_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    dim_ = engine::ClippingNode::create();
    if (dim_) {
        dim_->setAlphaThreshold(0.05f);
        // Inverted, the dark layer is drawn outside the stencil and left out inside it, which
        // makes the hole. Stencil pixels at or below 0.05 alpha do not count as part of it.
        dim_->setInverted(true);
        if (dark_) dim_->addChild(dark_);
        addChild(dim_, 0);
    }
    if (layoutRoot) layoutRoot->setPosition(0.0f, 0.0f);
    nextButton_ = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    pemraNode_ = getNodeByName("pemra");
    arrow_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("jiantou"));
    swipeArrow_ = dynamic_cast<engine::ui::ImageView*>(getNodeByName("jiantou2"));
    hand_ = getNodeByName("hand");
    tipText_ = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    // The cast gives the list a single element type. The swipe arrow and the hand come back in
    // showWheelStep.
    for (engine::Node* hidden : {pemraNode_, hand_, static_cast<engine::Node*>(swipeArrow_)}) {
        if (hidden) hidden->setVisible(false);
    }
    if (nextButton_) nextButton_->setTitleText(CommonManager::getInstance()->getStringByName("next"));
}

void MainGuide::initData() {
    // The field is initialised to 1, so it must be zeroed for the guide to begin at row 0.
    step_ = 0;
    showGuide();
}

void MainGuide::initClick() {
    BaseCsbLayer::initClick();
    if (!nextButton_) return;
    nextButton_->addClickEventListener([this](engine::Ref*) {
        VoiceManager* voice = VoiceManager::getInstance();
        voice->stopAllVoice();
        voice->playVoice(VOICE_KEY_PRESS);
        // Asked at the tap: a notice that became ready meanwhile still gets its step.
        if (!CommonManager::getInstance()->getNoticeIsReady() && step_ == 1) step_ = 2;
        showGuide();
    });
}

void MainGuide::showGuide() {
    // shown is the value before the increment: 0 to 3 are rows of kTitleSteps, 4 is the wheel, and
    // 5 ends the guide.
    const int shown = step_++;
    if (shown < 4) {
        showTitleStep(shown);
    } else if (shown == 4) {
        showWheelStep();
    } else {
        // Written only here, so a guide abandoned earlier leaves the key as it was. It comes
        // before removeFromParent, which may free this object.
        engine::UserDefault::getInstance()->setBoolForKey(kDoneKey, true);
        removeFromParent();
    }
}

void MainGuide::showTitleStep(int row) {
    const TitleStep& step = kTitleSteps[row];
    if (arrow_) {
        arrow_->setPosition(place(step.arrow, step.fromRight));
        arrow_->setFlippedX(step.mirrored);
        arrow_->setFlippedY(false);
        arrow_->setRotation(0.0f);
    }
    if (tipText_) {
        tipText_->setPosition(place(step.text, step.fromRight));
        tipText_->setString(CommonManager::getInstance()->getStringByName(step.key));
    }
    VoiceManager::getInstance()->playGuide(step.key);
    if (nextButton_) nextButton_->setPosition(place(step.next, step.fromRight));
    if (!dim_) return;
    engine::Sprite* hole = engine::Sprite::create(kStencil);
    if (!hole) return;
    hole->setContentSize(engine::Size(150.0f, 150.0f));
    hole->setPosition(place(step.hole, step.fromRight));
    dim_->setStencil(hole);
}

void MainGuide::showWheelStep() {
    for (engine::Node* hidden : {pemraNode_, static_cast<engine::Node*>(arrow_), static_cast<engine::Node*>(dark_)}) {
        if (hidden) hidden->setVisible(false);
    }
    if (tipText_) {
        tipText_->setPosition(spread(1405, 1055));
        tipText_->setString(CommonManager::getInstance()->getStringByName("guide_main_5"));
        const engine::Size size = tipText_->getContentSize();
        tipText_->setContentSize(engine::Size(size.width, size.height * 1.5f));
    }
    VoiceManager::getInstance()->playGuide("guide_main_5");
    if (nextButton_) nextButton_->setPosition(spread(1550, 680));
    if (swipeArrow_) {
        swipeArrow_->setVisible(true);
        // Converts the arrow's current position in place, so a second run would shift it again;
        // the wheel step comes up once per guide.
        swipeArrow_->setPosition(spread(swipeArrow_->getPositionX(), swipeArrow_->getPositionY()));
    }
    if (hand_) {
        const engine::Vec2 from = spread(1905, 685);
        hand_->setVisible(true);
        hand_->setPosition(from);
        hand_->setRotation(-20.0f);
        // A loop of 1.5 seconds: one second gliding, half a second resting, then an instant jump
        // back. Without Place the next MoveTo would start where it ends and the hand would stand
        // still.
        hand_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(1.0f, spread(1950, 550)), engine::DelayTime::create(0.5f), engine::Place::create(from))));
    }
}
