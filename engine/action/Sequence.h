#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/CompositeAction.h"

namespace engine {

// Runs actions one after the other. Time carries over: a step that passes the end of one action
// finishes it and goes on into the next, and instant actions run at their point in time. Null
// entries are ignored, so Sequence::create(a, b, nullptr) works too.
class Sequence final : public CompositeAction {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null if one of them has no reverse.
    Sequence* reverse() const override;

};

}  // namespace engine
