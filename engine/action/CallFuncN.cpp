/*
 * Calls the stored function with target_ as it stands at that moment, null included, and does
 * nothing when the function is empty.
 */
#include "engine/action/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createObject<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float) {
    if (function_) function_(target_);
}

}  // namespace engine
