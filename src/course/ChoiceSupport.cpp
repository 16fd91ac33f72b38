/*
 * Does the shared work of pop-up layers: a dim backdrop, button wiring, small changes to nodes
 * found by name, and placing a pop-up on the scene. A name that is not in the layout is skipped
 * without a message.
 */
#include "course/ChoiceSupport.h"

#include "core/VoiceManager.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "ui/BaseCsbLayer.h"

void ChoiceSupport::addBackdrop(engine::Layer* layer) {
    if (auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))) layer->addChild(dim, 0);
}

void ChoiceSupport::onClick(BaseCsbLayer* layer, const std::string& name, std::function<void()> action, int sound) {
    auto* button = dynamic_cast<engine::ui::Widget*>(layer->getNodeByName(name));
    if (!button) return;
    button->addClickEventListener([layer, action = std::move(action), sound](engine::Ref*) {
        // An action such as removeFromParent may drop the last other reference to the layer, so
        // this one holds it until the action has returned.
        engine::RefPtr<BaseCsbLayer> keep(layer);
        VoiceManager::getInstance()->playVoice(sound, false);
        action();
    });
}

void ChoiceSupport::placeX(BaseCsbLayer* layer, const std::string& name, float x) {
    if (engine::Node* node = layer->getNodeByName(name)) node->setPositionX(x);
}

void ChoiceSupport::enable(BaseCsbLayer* layer, const std::string& name, bool enabled) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(layer->getNodeByName(name))) widget->setEnabled(enabled);
}

void ChoiceSupport::addAbove(engine::Node* opener, engine::Node* popup) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!popup || !scene) return;
    engine::Node* screen = opener;
    while (screen && screen->getParent() && screen->getParent() != scene) screen = screen->getParent();
    // An opener deep inside a screen of z-order 5 gives 5; one that is not under the running scene
    // gives 0.
    const int z = screen && screen->getParent() == scene ? screen->getLocalZOrder() : 0;
    scene->addChild(popup, z);
}
