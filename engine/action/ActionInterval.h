#pragma once

#include <algorithm>

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. Each step adds dt to the elapsed time and calls
// update(min(1, elapsed / duration)); nothing is skipped on the first step, so an action run before
// frame k ends on the first frame where the dts since then add up to its duration. A duration of 0
// completes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    float getElapsed() const;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);
    // The time keeping of step(): adds dt and gives the progress to hand to update().
    float advance(float dt) {
        elapsed_ += dt;
        float t = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
        done_ = elapsed_ >= duration_;
        return std::max(0.0f, t);
    }

    float elapsed_ = 0.0f;
    bool done_ = false;

private:
    friend class ActionProgram;
};

}  // namespace engine
