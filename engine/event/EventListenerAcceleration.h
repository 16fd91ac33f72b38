/*
 * Declares a listener that passes its one callback both the reading and the event carrying it.
 */
#pragma once

#include <functional>

#include "engine/event/EventListener.h"
#include "engine/math/Acceleration.h"

namespace engine {

// Accelerometer readings (delivered only while the device's accelerometer is switched on).
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);
    bool init(Callback callback);

    // Creation accepts an empty callback; the listener then merely reports itself unavailable.
    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }
    EventListenerAcceleration* clone() const override;
    void invoke(Event* event) override;

    // May be replaced after creation; clone copies whatever it holds at that moment.
    Callback onAccelerationEvent;

    EventListenerAcceleration() : EventListener(Type::ACCELERATION, {}) {}
};

}  // namespace engine
