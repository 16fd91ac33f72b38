/*
 * Fills the shared placeholder layout with a dimming layer and the class name, and closes the
 * screen from its "return" button.
 */
#include "shell/PendingScreen.h"

#include "core/VoiceManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The layout is loaded first because the base init runs initUI and initClick, which look up
// "title" and "return" in it.
bool PendingScreen::init() { return initCsb(kLayout) && BaseCsbLayer::init(); }

void PendingScreen::initUI() {
    setName(nodeName_.empty() ? className_ : nodeName_);
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) addChild(dim, 0);
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("title"))) title->setString(className_);
}

void PendingScreen::initClick() {
    BaseCsbLayer::initClick();
    auto* back = dynamic_cast<engine::ui::Button*>(getNodeByName("return"));
    if (!back) return;
    back->addClickEventListener([this](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_CLOSE);
        // Kept last: leaving the parent may destroy this layer and the listener with it.
        removeFromParent();
    });
}
