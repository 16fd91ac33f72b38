/*
 * Logs and returns null for actions that don't override reverse, so callers must check the result.
 */
#include "engine/action/FiniteTimeAction.h"

#include "engine/base/Log.h"

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

}  // namespace engine
