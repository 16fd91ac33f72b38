/*
 * Gives the guides one way to react to "next" and to present a step as text and speech.
 */
#include "ble/GuideStep.h"

#include "core/CommonManager.h"
#include "core/VoiceManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void GuideStep::pressed() {
    VoiceManager* voice = VoiceManager::getInstance();
    // Stopping comes first, so that it cannot cut off the key sound.
    voice->stopAllVoice();
    voice->playVoice(VOICE_KEY_PRESS);
}

void GuideStep::bindNext(engine::ui::Button* next, std::function<void()> show) {
    if (!next) return;
    next->setTitleText(CommonManager::getInstance()->getStringByName("next"));
    next->addClickEventListener([show = std::move(show)](engine::Ref*) {
        pressed();
        show();
    });
}

void GuideStep::say(engine::ui::Text* toast, const char* key, float x, float y) {
    if (toast) {
        toast->setString(CommonManager::getInstance()->getStringByName(key));
        toast->setPosition(x, y);
    }
    // Outside the null check: the prompt is spoken even without a text node.
    VoiceManager::getInstance()->playGuide(key);
}
