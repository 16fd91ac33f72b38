#include "engine/action/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    state_.end = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(duration_, state_.end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void MoveTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
