#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

ActionInterval* ActionInterval::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    done_ = false;
}

void ActionInterval::step(float dt) { update(advance(dt)); }

}  // namespace engine
