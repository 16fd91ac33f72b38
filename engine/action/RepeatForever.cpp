/*
 * Wraps one inner action to run without end; the duration set here is that of a single round, and
 * reverse gives null when the inner action has none.
 */
#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    addPart(action);
    return initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const { return create(getInnerAction()->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = getInnerAction()->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace engine
