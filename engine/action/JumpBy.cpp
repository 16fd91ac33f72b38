/*
 * Moves a node in hops, with State working out each position from progress: with 2 jumps, t = 0.25
 * is the top of the first hop.
 */
#include "engine/action/JumpBy.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createObject<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    // With 0 jumps the hop phase would stay 0, and the node would slide without lifting.
    if (jumps < 1) return false;
    state_.delta = delta;
    state_.height = height;
    state_.jumps = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(duration_, state_.delta, state_.height, state_.jumps); }
// Only the offset is negated; the hops keep their height and direction.
JumpBy* JumpBy::reverse() const { return create(duration_, -state_.delta, state_.height, state_.jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void JumpBy::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
