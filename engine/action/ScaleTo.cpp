/*
 * Moves a node's scale from what it is at the start to fixed end values, in a straight line per
 * axis; changes made by others meanwhile are overwritten at the next step, except on z in the
 * two-axis form.
 */
#include "engine/action/ScaleTo.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    // The z of 1 is only a filler: with is3D false, apply never writes z.
    return createObject<ScaleTo>(duration, scaleX, scaleY, 1.0f, false);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return createObject<ScaleTo>(duration, scaleX, scaleY, scaleZ, true);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY, float scaleZ, bool is3D) {
    state_.endX = scaleX;
    state_.endY = scaleY;
    state_.endZ = scaleZ;
    state_.is3D = is3D;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return state_.is3D ? create(duration_, state_.endX, state_.endY, state_.endZ)
                       : create(duration_, state_.endX, state_.endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void ScaleTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
