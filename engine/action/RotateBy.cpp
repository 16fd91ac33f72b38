/*
 * Adds an angle to a node's rotation through the nested State, which startWithTarget sets up with
 * begin and update then applies for the given t.
 */
#include "engine/action/RotateBy.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, Vec3(0.0f, 0.0f, degrees), false);
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees3D) {
    return createObject<RotateBy>(duration, degrees3D, true);
}

bool RotateBy::init(float duration, const Vec3& degrees, bool is3D) {
    state_.delta = degrees;
    state_.is3D = is3D;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return state_.is3D ? create(duration_, state_.delta) : create(duration_, state_.delta.z);
}

// The overload chosen keeps the form: a 2D delta lives in z alone, so reversing 90 passes -90 as a
// single float.
RotateBy* RotateBy::reverse() const {
    return state_.is3D ? create(duration_, -state_.delta) : create(duration_, -state_.delta.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void RotateBy::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
