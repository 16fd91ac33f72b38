/*
 * Holds one inner action and a round count; the duration is their product, so 3 rounds of 0.5
 * seconds last 1.5.
 */
#include "engine/action/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) { return createObject<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    addPart(action);
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(getInnerAction()->clone(), times_); }

Repeat* Repeat::reverse() const {
    // Rounds are all alike, so reversing the inner action reverses the whole.
    FiniteTimeAction* r = getInnerAction()->reverse();
    return r ? create(r, times_) : nullptr;
}

}  // namespace engine
