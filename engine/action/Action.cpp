/*
 * Gives actions their base behaviour: the targets come from the program while one steps the
 * action, and stepping does nothing unless a subclass overrides it.
 */
#include "engine/action/Action.h"

#include "engine/action/ActionProgram.h"

namespace engine {

Node* Action::getTarget() const { return runProgram_ ? runProgram_->targetOf(runSlot_) : target_; }

Node* Action::getOriginalTarget() const {
    return runProgram_ ? runProgram_->originalTargetOf(runSlot_, originalTarget_) : originalTarget_;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ is kept, so it still names the node after the stop.
void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
