/*
 * Shows a three-step guide over a dark shade, moving one set of nodes to new places for each step.
 * initUI looks the nodes up and must run before initData, which shows the first step; after that
 * the next button calls showGuide to advance. The step counter is the only progress kept, and the
 * call after the third step stores the "bleGuide" flag and removes the layer. Layout nodes that
 * are not found are skipped.
 */
#include "ble/BlueGuide.h"

#include "ble/GuideStep.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// About 30 percent of full brightness per channel (77 of 255), used to dim a card.
const engine::Color3B kGrey(77, 77, 77);

}  // namespace

BlueGuide* BlueGuide::create() { return createWithCsb<BlueGuide>(kLayout); }

void BlueGuide::initUI() {
    if (auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(shade, 0);
    if (layoutRoot) layoutRoot->setPosition(0.0f, 0.0f);
    next = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    pemra = getNodeByName("pemra");
    jiantou = dynamic_cast<engine::Sprite*>(getNodeByName("jiantou"));
    hand = getNodeByName("hand");
    toast = dynamic_cast<engine::ui::Text*>(getNodeByName("toast"));
    guide1 = getNodeByName("guide1");
    guide2 = getNodeByName("guide2");
    refresh = getNodeByName("refresh");
    if (hand) hand->setVisible(false);
    CommonManager* common = CommonManager::getInstance();
    const std::string name = common->getStringByName("deviceName");
    for (engine::Node* card : {guide1, guide2}) {
        // The search starts at the card, because both cards have their own "name" label.
        if (auto* text = dynamic_cast<engine::ui::Text*>(card ? getNodeByName("name", card) : nullptr)) {
            text->setString(name);
        }
    }
    if (guide2) {
        // Lines the second card's children up with the middle of the visible width, which step 1
        // also uses as its reference.
        const float middle = engine::Director::getInstance()->getVisibleSize().width / 2.0f;
        for (engine::Node* child : guide2->getChildren()) child->setPositionX(middle);
    }
}

void BlueGuide::initData() {
    step = 0;
    showGuide();
}

void BlueGuide::initClick() {
    BaseCsbLayer::initClick();
    GuideStep::bindNext(next, [this] { showGuide(); });
}

void BlueGuide::place(engine::Node* node, float x, float y, bool shown) {
    if (!node) return;
    node->setPosition(x, y);
    node->setVisible(shown);
}

void BlueGuide::say(const char* key, float x, float y) { GuideStep::say(toast, key, x, y); }

// Also makes both cards visible, whatever the tint.
void BlueGuide::tintCards(bool firstGrey, bool secondGrey) {
    for (engine::Node* card : {guide1, guide2}) {
        if (card) card->setVisible(true);
    }
    if (guide1) guide1->setColor(firstGrey ? kGrey : engine::Color3B::WHITE);
    if (guide2) guide2->setColor(secondGrey ? kGrey : engine::Color3B::WHITE);
}

void BlueGuide::showGuide() {
    // The counter moves on before the step is drawn, so initData shows step 0 and the third press
    // of next reaches the default case.
    const int shown = step++;
    const float visible = engine::Director::getInstance()->getVisibleSize().width;
    const float half = visible / 2.0f;
    // Shift for positions tied to the right edge: 0 at a width of 2048, 352 at 2400, where the
    // hand then starts at 1752. Step 0 uses fixed positions, step 1 counts from the middle.
    const float right = visible - 2048.0f;
    switch (shown) {
        case 0:
            place(pemra, 1510, 565);
            if (jiantou) {
                place(jiantou, 625, 688);
                jiantou->setFlippedX(false);
                jiantou->setFlippedY(true);
                jiantou->setRotation(0);
            }
            say("guide_ble_1", 1015, 745);
            place(next, 910, 480);
            tintCards(false, true);
            if (refresh) refresh->setVisible(false);
            if (hand) hand->setVisible(false);
            break;
        case 1:
            place(pemra, half + 751, 360);
            if (jiantou) {
                place(jiantou, half - 114, 550);
                jiantou->setFlippedX(false);
                // Undoes the vertical flip set by step 0, since the same sprite is reused.
                jiantou->setFlippedY(false);
                jiantou->setRotation(0);
            }
            say("guide_ble_2", half + 276, 480);
            place(next, half + 201, 250);
            tintCards(true, true);
            if (refresh) {
                refresh->setPositionX(half);
                refresh->setVisible(true);
            }
            if (hand) hand->setVisible(false);
            break;
        case 2:
            if (pemra) pemra->setVisible(false);
            if (jiantou) jiantou->setVisible(false);
            say("guide_ble_3", right + 1050, 730);
            place(next, right + 1575, 730);
            tintCards(false, false);
            if (refresh) refresh->setVisible(false);
            if (hand) {
                // Keeps a single loop running on the hand. Each round slides it 250 to the right
                // in 1 s, rests 0.5 s and jumps back; without the jump the next move would start
                // at its own target and nothing would be seen.
                hand->stopAllActions();
                place(hand, right + 1400, 200);
                hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::MoveTo::create(1.0f, engine::Vec2(right + 1650, 200)), engine::DelayTime::create(0.5f),
                    engine::Place::create(engine::Vec2(right + 1400, 200)))));
            }
            break;
        default:
            engine::UserDefault::getInstance()->setBoolForKey("bleGuide", true);
            // Stays last, because leaving the parent may destroy this layer.
            removeFromParent();
            break;
    }
}
