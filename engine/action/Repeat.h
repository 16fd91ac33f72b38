#pragma once

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs an action a number of times in a row; time carries over between rounds.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return part(0); }

private:
    friend class ActionProgram;
    unsigned int times_ = 0;
};

}  // namespace engine
