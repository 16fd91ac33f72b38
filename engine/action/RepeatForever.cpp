#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createObject<RepeatForever>(action); }

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (target_ && inner_->isDone()) startNextRounds();
}

void RepeatForever::startNextRounds() {
    // Bounded so that a zero-length round cannot spin: it simply runs once per frame.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 64; ++rounds) {
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        if (over <= 0.0f || inner_->getDuration() <= 0.0f) break;
        inner_->step(over);
    }
}

}  // namespace engine
