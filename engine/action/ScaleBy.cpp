/*
 * Multiplies a node's scale by turning the factors into fixed end values at the start and leaving
 * the steps to ScaleTo's state: a scale of 1.5 by a factor of 2 heads for 3.
 */
#include "engine/action/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    state_.byX = scaleX;
    state_.byY = scaleY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, state_.byX, state_.byY); }

// Factors 2 and 4 reverse to 0.5 and 0.25. Callers must expect null: a Sequence or Spawn holding
// such an action has no reverse either.
ScaleBy* ScaleBy::reverse() const {
    if (state_.byX == 0.0f || state_.byY == 0.0f) return nullptr;
    return create(duration_, 1.0f / state_.byX, 1.0f / state_.byY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void ScaleBy::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
