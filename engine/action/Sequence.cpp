#include "engine/action/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// t * duration may land a hair below a boundary that elapsed time reached exactly.
bool reached(float now, float end) { return now >= end - 1.0e-6f * std::max(1.0f, std::fabs(end)); }

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Sequence>(actions); }

Sequence::~Sequence() {
    for (Step& step : steps_) step.action->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        steps_.push_back({action, total});
        total += action->getDuration();
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Step& step : steps_) copies.push_back(step.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < steps_.size() && currentStarted_) steps_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::step(float dt) { update(advance(dt)); }

void Sequence::update(float t) {
    if (currentStarted_ && t < 1.0f) {
        // The usual frame: the step under way goes on.
        float now = t * duration_;
        float length = currentAction_->getDuration();
        if (!reached(now, currentStart_ + length)) {
            currentAction_->update(length > 0.0f ? std::max(0.0f, (now - currentStart_) / length) : 1.0f);
            return;
        }
    }
    runSteps(t);
}

void Sequence::runSteps(float t) {
    float now = t * duration_;
    while (current_ < steps_.size()) {
        FiniteTimeAction* action = steps_[current_].action;
        float start = steps_[current_].start;
        float length = action->getDuration();
        if (!currentStarted_) {
            currentStarted_ = true;
            currentAction_ = action;
            currentStart_ = start;
            action->startWithTarget(target_);
        }
        if (t < 1.0f && !reached(now, start + length)) {
            action->update(length > 0.0f ? std::max(0.0f, (now - start) / length) : 1.0f);
            return;
        }
        action->update(1.0f);
        // The call may have removed the node and with it this sequence.
        if (!target_) return;
        action->stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace engine
