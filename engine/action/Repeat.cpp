#include "engine/action/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool reached(float now, float end) { return now >= end - 1.0e-6f * std::max(1.0f, std::fabs(end)); }

}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) { return createObject<Repeat>(action, times); }

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    float length = inner_->getDuration();
    float now = t * duration_;
    while (round_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
        }
        float roundStart = length * static_cast<float>(round_);
        if (t < 1.0f && length > 0.0f && !reached(now, roundStart + length)) {
            inner_->update(std::max(0.0f, (now - roundStart) / length));
            return;
        }
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++round_;
    }
}

}  // namespace engine
