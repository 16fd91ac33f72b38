#pragma once

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs an action again and again until stopped; the time past the end of a round starts the next.
// It goes by the time of the action it repeats: as a step of a sequence (which hands it progress
// only) it does nothing.
class RepeatForever : public CompositeAction {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void step(float dt) override { stepByTime(dt); }

    ActionInterval* getInnerAction() const { return static_cast<ActionInterval*>(part(0)); }
};

}  // namespace engine
