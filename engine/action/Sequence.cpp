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
    for (FiniteTimeAction* action : actions_) action->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        actions_.push_back(action);
        starts_.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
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
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    float now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        float start = starts_[current_];
        float length = action->getDuration();
        if (!currentStarted_) {
            currentStarted_ = true;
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
