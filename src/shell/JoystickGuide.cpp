/*
 * Walks the user through three steps, each setting a text, the place of the "next" button, a
 * spoken prompt and the state of the hand and the sample. initUI() collects the nodes, initData()
 * resets the counter and shows the first step, and every press of "next" calls showGuide() again.
 * `step_` is the state that drives it all, and the call after the third step ends the guide.
 */
#include "shell/JoystickGuide.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// The hand points from `from` to `to` and back, forever.
engine::Action* pointing(const engine::Vec2& from, const engine::Vec2& to, float move, float rest) {
    // Place makes the hand jump back instead of gliding. With `rest` 0 there is no closing delay:
    // a round takes 0.5 + 0.5 + 0.1 = 1.1 seconds in the first step and 1.0 + 0.5 = 1.5 in the
    // third.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(move, to), engine::DelayTime::create(0.5f),
                                 engine::Place::create(from), rest > 0.0f ? engine::DelayTime::create(rest) : nullptr));
}

// "being" and "before" are two views of the same sample, and `held` shows one while hiding the
// other.
void showSample(engine::Node* sample, bool held) {
    if (!sample) return;
    sample->setVisible(true);
    if (engine::Node* being = sample->getChildByName("being")) being->setVisible(held);
    if (engine::Node* before = sample->getChildByName("before")) before->setVisible(!held);
}

}  // namespace

JoystickGuide* JoystickGuide::create() { return createWithCsb<JoystickGuide>(kLayout); }

void JoystickGuide::initUI() {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    if (layoutRoot) layoutRoot->setPosition(0.0f, 0.0f);
    next_ = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    pemra_ = getNodeByName("pemra");
    hand_ = getNodeByName("hand");
    text_ = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    sample_ = getNodeByName("guide1");
    if (next_) next_->setTitleText(CommonManager::getInstance()->getStringByName("next"));
}

void JoystickGuide::initData() {
    step_ = 0;
    showGuide();
}

void JoystickGuide::initClick() {
    BaseCsbLayer::initClick();
    if (!next_) return;
    next_->addClickEventListener([this](engine::Ref*) {
        VoiceManager* voice = VoiceManager::getInstance();
        // Stopping comes before the key sound, which it would otherwise cut off; it also keeps the
        // last step's prompt from running into the next.
        voice->stopAllVoice();
        voice->playVoice(VOICE_KEY_PRESS);
        showGuide();
    });
}

void JoystickGuide::showGuide() {
    // `shown` is the zero-based step to display, while `step_` already counts it: the first call
    // has `shown` 0 and leaves `step_` at 1.
    const int shown = step_++;
    struct Step {
        engine::Vec2 text;
        const char* key;
        engine::Vec2 next;
    };
    static const Step kSteps[] = {
        {{1200, 810}, "guide_joystick_1", {1870, 800}},
        {{935, 810}, "guide_joystick_2", {1670, 535}},
        {{1000, 760}, "guide_joystick_3", {1650, 765}},
    };
    // Tested before the table is read, as index 3 lies past its end. The flag is stored before the
    // layer is removed, and nothing touches the layer afterwards.
    if (shown >= 3) {
        engine::UserDefault::getInstance()->setBoolForKey(kDoneKey, true);
        removeFromParent();
        return;
    }
    const Step& step = kSteps[shown];
    if (pemra_) pemra_->setVisible(false);
    if (text_) {
        text_->setPosition(step.text);
        text_->setString(CommonManager::getInstance()->getStringByName(step.key));
    }
    if (next_) next_->setPosition(step.next);
    // A copy of its own for the lambda below, which runs a second later, after this call has
    // returned.
    const std::string key = step.key;
    if (shown == 0) {
        // The delay runs as an action of this layer, so it ends with the layer if that is removed
        // first.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([key] {
            VoiceManager::getInstance()->playGuide(key);
        })));
    } else {
        VoiceManager::getInstance()->playGuide(key);
    }
    switch (shown) {
    case 0:
        if (hand_) {
            hand_->setVisible(true);
            hand_->setPosition(1210, 355);
            hand_->setRotation(-20.0f);
            hand_->runAction(pointing({1210, 355}, {1100, 500}, 0.5f, 0.1f));
        }
        // The first step only shows the sample, leaving its two views as the layout sets them.
        if (sample_) sample_->setVisible(true);
        break;
    case 1:
        if (hand_) {
            // The pointing action repeats forever, so it must be stopped here; otherwise it would
            // still be moving the hand when the third step starts its own.
            hand_->stopAllActions();
            hand_->setVisible(false);
        }
        showSample(sample_, true);
        break;
    default:
        if (hand_) {
            hand_->setVisible(true);
            hand_->setPosition(1410, 418);
            // The hand sweeps 240 units to the right at a constant height, keeping the rotation of
            // -20 set in the first step.
            hand_->runAction(pointing({1410, 418}, {1650, 418}, 1.0f, 0.0f));
        }
        showSample(sample_, false);
        break;
    }
}
