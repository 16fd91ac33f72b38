#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action that does its work at once, on its first step (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;
    bool done_ = false;
};

}  // namespace engine
