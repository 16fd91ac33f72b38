#pragma once

#include <memory>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

class ActionProgram;

// An action made of other actions, its parts (retained): a sequence, a spawn, a repeat, an ease.
// The action manager runs it as data; driven by anything else it runs as a program of its own.
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    CompositeAction();
    ~CompositeAction() override;
    // Null parts are ignored.
    void addPart(FiniteTimeAction* part);
    const std::vector<FiniteTimeAction*>& parts() const { return parts_; }
    // For a composite that goes by time rather than by progress (a repeat forever).
    void stepByTime(float dt);

private:
    friend class ActionProgram;

    std::vector<FiniteTimeAction*> parts_;
    std::unique_ptr<ActionProgram> own_;
};

}  // namespace engine
