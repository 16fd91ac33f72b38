/*
 * Moves a node by a fixed offset, counted from where it stands when the action starts. The reverse
 * applies the negated offset from wherever the node is by then, not from a remembered point.
 */
#include "engine/action/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    state_.delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, state_.delta); }
MoveBy* MoveBy::reverse() const { return create(duration_, -state_.delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void MoveBy::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
