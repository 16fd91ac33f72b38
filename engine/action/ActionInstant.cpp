/*
 * Runs the whole action in one step: step() marks it done, then calls update(1) whatever dt is.
 */
#include "engine/action/ActionInstant.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const { return clone(); }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
