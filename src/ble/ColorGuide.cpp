/*
 * Shows one prompt with an animated hand beside the colour knob, then stores a flag and removes
 * itself. initData shows the prompt through showStep; guideClick calls showStep again, and the
 * step counter makes that second call the closing one. initHander replaces the hand position that
 * showStep sets, so it belongs after initData.
 */
#include "ble/ColorGuide.h"

#include "ble/ColorChoice.h"
#include "ble/GuideStep.h"
#include "core/CommonManager.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ColorGuide* ColorGuide::create() { return createWithCsb<ColorGuide>(kLayout); }

void ColorGuide::initUI() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Keeps design x 1024 mid-screen: at a visible width of 2560 the layout shifts right by 256.
    if (layoutRoot) layoutRoot->setPosition(width * 0.5f - 1024.0f, 0.0f);
    hand = getNodeByName("hand");
    toast = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    next = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    if (next) next->setTitleText(CommonManager::getInstance()->getStringByName("next"));
}

void ColorGuide::initData() {
    step = 0;
    showStep();
}

void ColorGuide::showStep() {
    const int shown = step++;
    if (shown > 0) {
        engine::UserDefault::getInstance()->setBoolForKey("coloreditGuide", true);
        // The removal can free this guide, so no member is touched after it.
        removeFromParent();
        return;
    }
    GuideStep::say(toast, "guide_joystick_6", 1024, 1300);
    if (next) next->setVisible(false);
    if (hand) {
        hand->setRotation(-20);
        hand->setPosition(680, 255);
    }
}

void ColorGuide::initHander(const engine::Vec2& knob) {
    if (!hand) return;
    handBaseX = knob.x + static_cast<float>(ColorChoice::kStep);
    hand->setPositionX(handBaseX);
    // Beyond 1630 a swing to the right would end past about 2040, at the edge of the 2048-wide
    // design, so the hand swings left.
    const float to = knob.x > 1630.0f ? handBaseX - 300.0f : handBaseX + 300.0f;
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0.2f, 1.0f),
        engine::MoveTo::create(0.5f, engine::Vec2(to, 255)), engine::DelayTime::create(0.2f),
        engine::Place::create(engine::Vec2(handBaseX, 255)))));
}

void ColorGuide::guideClick() {
    GuideStep::pressed();
    showStep();
}
