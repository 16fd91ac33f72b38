#include "ble/BaseBlueLayer.h"

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"

BaseBlueLayer* BaseBlueLayer::create() { return engine::createObject<BaseBlueLayer>(); }

bool BaseBlueLayer::init() {
    BaseCsbLayer::init();
    setContentSize(engine::Director::getInstance()->getWinSize());
    return true;
}

void BaseBlueLayer::addBlueEventListener(const std::string& eventName) {
    auto* listener = engine::EventListenerCustom::create(eventName, [this](engine::EventCustom* event) {
        // A screen may end itself in its handler (removed from its parent): it lives until the
        // handler returns.
        engine::RefPtr<BaseBlueLayer> keep(this);
        eventCallback(event);
    });
    if (!listener) return;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
