/*
 * Carries its own copy of an accelerometer reading, which receivers can read or, through the
 * pointer from acceleration(), change in place.
 */
#pragma once

#include "engine/event/Event.h"
#include "engine/math/Acceleration.h"

namespace engine {

// One accelerometer reading.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), acc_(acc) {}

    const Acceleration& getAcceleration() const { return acc_; }
    Acceleration* acceleration() { return &acc_; }

private:
    Acceleration acc_;
};

}  // namespace engine
