/*
 * Creates, copies and runs listeners tied to one event name.
 */
#include "engine/event/EventListenerCustom.h"

#include <new>

#include "engine/event/EventCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    // The name has to go through the constructor, and nothrow turns a failed allocation into the
    // null return below.
    auto* listener = new (std::nothrow) EventListenerCustom(eventName);
    if (listener && listener->init(std::move(callback))) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerCustom::init(Callback callback) {
    onCustomEvent = std::move(callback);
    return true;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(getListenerName(), onCustomEvent); }

void EventListenerCustom::invoke(Event* event) {
    // Runs from a copy, so a handler that resets onCustomEvent does not destroy the function it is
    // in.
    Callback callback = onCustomEvent;
    if (callback) callback(static_cast<EventCustom*>(event));
}

}  // namespace engine
