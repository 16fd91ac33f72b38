/*
 * Keeps the touches now down in order of arrival and sets the listener's swallow flag from that
 * order. The flag is one setting shared by all touches, so each callback sets it afresh for the
 * touch it handles.
 */
#include "ui/ClipLayer.h"

#include <algorithm>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"

ClipLayer* ClipLayer::create() { return engine::createObject<ClipLayer>(); }

ClipLayer::~ClipLayer() = default;

bool ClipLayer::init() {
    if (!engine::Layer::init()) return false;
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) return false;
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    return true;
}

bool ClipLayer::isFirst(const engine::Touch* touch) const {
    return !activeTouches.empty() && activeTouches.front() == touch;
}

bool ClipLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Set before the touch is listed: the first finds the list empty and passes through, a second
    // finds one entry and is swallowed. After the push even the first would be swallowed.
    touchListener->setSwallowTouches(!activeTouches.empty());
    activeTouches.push_back(touch);
    return true;
}

void ClipLayer::onTouchMoved(engine::Touch* touch, engine::Event*) { touchListener->setSwallowTouches(!isFirst(touch)); }

void ClipLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Decided before the erase, while the touch can still be the oldest. If A and then B are down,
    // A's end passes through, and B's later moves do too because B is now in front.
    touchListener->setSwallowTouches(!isFirst(touch));
    activeTouches.erase(std::remove(activeTouches.begin(), activeTouches.end(), touch), activeTouches.end());
}

void ClipLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }
