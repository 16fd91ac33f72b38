/*
 * Builds a composite whose parts are added without an offset and whose duration is that of the
 * longest one; copying and reversing rebuild it from copied or reversed parts.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        addPart(action);
        // Parts of 1 and 3 seconds give 3; with no parts the duration stays 0.
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (size_t i = 0; i < partCount(); ++i) copies.push_back(part(i)->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Order is kept here, unlike in Sequence, since the parts run at the same time.
    for (size_t i = 0; i < partCount(); ++i) {
        FiniteTimeAction* r = part(i)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine
