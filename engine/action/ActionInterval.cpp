/*
 * Keeps the clock of a timed action: starting resets it and each step turns dt into a progress for
 * update(), while a program that steps the action answers for its elapsed time and end instead.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

#include "engine/action/ActionProgram.h"

namespace engine {

ActionInterval* ActionInterval::reverse() const { return nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which completes on the first step.
    duration_ = std::max(0.0f, duration);
    return true;
}

bool ActionInterval::isDone() const { return runProgram_ ? runProgram_->isDone(runSlot_) : done_; }

float ActionInterval::getElapsed() const { return runProgram_ ? runProgram_->elapsed(runSlot_) : elapsed_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    done_ = false;
}

void ActionInterval::step(float dt) { update(advance(dt)); }

}  // namespace engine
