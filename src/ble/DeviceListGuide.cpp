/*
 * Walks a new user through two prompts over a dark shade, moving the same few layout nodes from
 * one place to the next. initData resets the counter and shows the first prompt; each press of
 * "next", bound in initClick, calls showStep again. The third call stores the flag that keeps
 * DeviceList from opening the guide again, and removes the layer.
 */
#include "ble/DeviceListGuide.h"

#include "ble/GuideStep.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

DeviceListGuide* DeviceListGuide::create() { return createWithCsb<DeviceListGuide>(kLayout); }

void DeviceListGuide::initUI() {
    // The shade is a child of the layer, not of the layout, so the shift below does not move it.
    if (auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(shade, 0);
    // Design x 1024 in the middle of the visible width.
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    if (layoutRoot) layoutRoot->setPosition(width * 0.5f - 1024.0f, 0.0f);
    next = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    pemra = getNodeByName("pemra");
    hand = getNodeByName("hand");
    jiantou = getNodeByName("jiantou");
    icon = getNodeByName("icon");
    toast = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
}

void DeviceListGuide::initClick() {
    BaseCsbLayer::initClick();
    GuideStep::bindNext(next, [this] { showStep(); });
}

void DeviceListGuide::initData() {
    step = 0;
    showStep();
}

void DeviceListGuide::showStep() {
    // The counter advances before the step is drawn, so shown is 0, then 1, and 2 on the closing
    // call.
    const int shown = step++;
    const auto say = [this](const char* key, float x, float y) { GuideStep::say(toast, key, x, y); };
    if (shown == 0) {
        if (pemra) pemra->setPosition(1442, 752);
        say("guide_joystick_4", 1035, 830);
        if (next) next->setPosition(engine::Vec2(930, 560));
        if (hand) hand->setVisible(false);
        if (jiantou) {
            jiantou->setPosition(655, 920);
            jiantou->setVisible(true);
        }
    } else if (shown == 1) {
        // Hides what the first step placed, since both steps use the same nodes.
        if (pemra) pemra->setVisible(false);
        if (jiantou) jiantou->setVisible(false);
        say("guide_joystick_5", 870, 765);
        if (next) next->setPosition(engine::Vec2(1265, 765));
        if (hand) {
            // Clears any action still running on the hand, so that the loop below alone moves it.
            hand->stopAllActions();
            hand->setPosition(1695, 720);
            hand->setRotation(-80);
            hand->setVisible(true);
            // One round takes 1.5 seconds: the hand glides from y 720 down to 600, waits, and
            // jumps back without a return glide.
            hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveTo::create(1.0f, engine::Vec2(1695, 600)), engine::DelayTime::create(0.5f),
                engine::Place::create(engine::Vec2(1695, 720)))));
        }
    } else {
        engine::UserDefault::getInstance()->setBoolForKey("devlistGuide", true);
        // Comes last because the removal can free the guide.
        removeFromParent();
    }
}
