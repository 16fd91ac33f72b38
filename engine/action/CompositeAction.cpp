#include "engine/action/CompositeAction.h"

#include "engine/action/ActionProgram.h"

namespace engine {

CompositeAction::CompositeAction() = default;

CompositeAction::~CompositeAction() {
    // The program reads the parts while it stops.
    own_.reset();
    for (FiniteTimeAction* part : parts_) part->release();
}

void CompositeAction::addPart(FiniteTimeAction* part) {
    if (!part) return;
    part->retain();
    parts_.push_back(part);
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
