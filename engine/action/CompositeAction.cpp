/*
 * Holds the retained parts of a composite and, once started directly, runs them through a program
 * of its own. The program is built on the first start and used again on later ones; until then,
 * progress and time passed in have no effect.
 */
#include "engine/action/CompositeAction.h"

#include "engine/action/ActionProgram.h"

namespace engine {

CompositeAction::CompositeAction() = default;

CompositeAction::~CompositeAction() {
    // The program reads the parts while it stops.
    own_.reset();
    for (size_t i = 0; i < count_; ++i) part(i)->release();
}

void CompositeAction::addPart(FiniteTimeAction* part, float start) {
    if (!part) return;
    part->retain();
    if (count_ < kInline) {
        inline_[count_++] = {part, start};
        return;
    }
    // The third part moves the first two into the vector as well, because parts() reads from one
    // store only.
    if (count_ == kInline) more_.assign(inline_, inline_ + kInline);
    more_.push_back({part, start});
    ++count_;
}

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!own_) {
        own_ = std::make_unique<ActionProgram>();
        own_->build(this, true);
    }
    own_->start(target);
}

void CompositeAction::stop() {
    if (own_) own_->stop();
    ActionInterval::stop();
}

void CompositeAction::update(float t) {
    if (own_) own_->update(t);
}

void CompositeAction::stepByTime(float dt) {
    if (own_) own_->step(dt);
}

}  // namespace engine
