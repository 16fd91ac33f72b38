#include "ble/BaseBlueLayer.h"

#include "engine/base/Director.h"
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
        eventCallback(event);
    });
    if (!listener) return;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
