/*
 * Turns a node to a fixed angle along a straight line from the one it had at the start, so turns
 * made by others meanwhile are overwritten at the next step.
 */
#include "engine/action/RotateTo.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, Vec3(0.0f, 0.0f, degrees), false);
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees3D) {
    return createObject<RotateTo>(duration, degrees3D, true);
}

bool RotateTo::init(float duration, const Vec3& degrees, bool is3D) {
    state_.end = degrees;
    state_.is3D = is3D;
    return initWithDuration(duration);
}

// Copies the end angle but not the start, which the clone reads from its own target.
RotateTo* RotateTo::clone() const {
    return state_.is3D ? create(duration_, state_.end) : create(duration_, state_.end.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void RotateTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
