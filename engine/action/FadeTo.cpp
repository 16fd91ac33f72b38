/*
 * Reads the opacity to fade from when the action starts, not when it is created, then sets a mix
 * on each update: from 0 to 255, t = 0.5 gives 127.
 */
#include "engine/action/FadeTo.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    state_.to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, state_.to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

void FadeTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
