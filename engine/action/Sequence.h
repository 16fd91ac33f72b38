#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs actions one after the other. Time carries over: a step that passes the end of one action
// finishes it and goes on into the next, and instant actions run at their point in time. Null
// entries are ignored, so Sequence::create(a, b, nullptr) works too.
class Sequence final : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null if one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    struct Step {
        FiniteTimeAction* action;
        float start;
    };
    // Starts, finishes and moves on through the steps as far as t reaches.
    void runSteps(float t);

    // The step under way, kept here as well so that a usual frame reads nothing else.
    FiniteTimeAction* currentAction_ = nullptr;
    float currentStart_ = 0.0f;
    bool currentStarted_ = false;
    size_t current_ = 0;
    std::vector<Step> steps_;
};

}  // namespace engine
