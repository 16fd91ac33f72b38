/*
 * Builds a composite whose parts follow one another and whose duration is their sum; copying and
 * reversing go through the parts and build a new sequence from the results.
 */
#include "engine/action/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // Each part is added with the sum of the durations before it: parts of 1, 2 and 3 seconds
        // get 0, 1 and 3.
        addPart(action, total);
        total += action->getDuration();
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (size_t i = 0; i < partCount(); ++i) copies.push_back(part(i)->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // The test comes before the decrement, so the unsigned index never wraps inside the loop, and
    // an empty sequence skips it.
    for (size_t i = partCount(); i-- > 0;) {
        FiniteTimeAction* r = part(i)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine
