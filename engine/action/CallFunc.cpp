/*
 * Stores a function and calls it when the action is updated; an empty one is skipped, since
 * calling it would throw.
 */
#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return createObject<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    if (function_) function_();
}

}  // namespace engine
