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
    // Null parts are ignored. `start` places a step of a sequence.
    void addPart(FiniteTimeAction* part, float start = 0.0f);
    size_t partCount() const { return count_; }
    FiniteTimeAction* part(size_t i) const { return parts()[i].action; }
    // For a composite that goes by time rather than by progress (a repeat forever).
    void stepByTime(float dt);

private:
    friend class ActionProgram;
    struct Part {
        FiniteTimeAction* action;
        float start;
    };
    const Part* parts() const { return count_ <= kInline ? inline_ : more_.data(); }

    // Most composites have one or two parts: those need no allocation of their own. What freeing
    // one reads (its own program, the count, the parts held in line) comes first, in one line.
    static constexpr size_t kInline = 2;
    std::unique_ptr<ActionProgram> own_;
    size_t count_ = 0;
    Part inline_[kInline] = {};
    std::vector<Part> more_;  // all of them, once there are more
};

}  // namespace engine
