/*
 * Moves a node to a fixed position, reading the point it leaves from when the action starts. Both
 * forms share one init, and is3D decides whether z is written.
 */
#include "engine/action/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    // The z of 0 is only a filler: with is3D false, State::apply doesn't use it.
    return createObject<MoveTo>(duration, Vec3(position.x, position.y, 0.0f), false);
}

MoveTo* MoveTo::create(float duration, const Vec3& position) { return createObject<MoveTo>(duration, position, true); }

bool MoveTo::init(float duration, const Vec3& position, bool is3D) {
    state_.end = Vec2(position.x, position.y);
    state_.endZ = position.z;
    state_.is3D = is3D;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    // A 2D move cloned through the Vec3 form would start driving z to 0.
    return state_.is3D ? create(duration_, Vec3(state_.end.x, state_.end.y, state_.endZ)) : create(duration_, state_.end);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void MoveTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
