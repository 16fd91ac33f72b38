/*
 * Creates, copies and runs accelerometer listeners, each built around one callback.
 */
#include "engine/event/EventListenerAcceleration.h"

#include "engine/event/EventAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createObject<EventListenerAcceleration>(std::move(callback));
}

bool EventListenerAcceleration::init(Callback callback) {
    onAccelerationEvent = std::move(callback);
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone() const { return create(onAccelerationEvent); }

void EventListenerAcceleration::invoke(Event* event) {
    // The local copy keeps the function alive while it runs, even if the handler replaces or
    // clears onAccelerationEvent.
    Callback callback = onAccelerationEvent;
    if (callback) callback(static_cast<EventAcceleration*>(event)->acceleration(), event);
}

}  // namespace engine
