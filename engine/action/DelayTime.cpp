/*
 * Lets time pass without touching the node; a wait reversed is the same wait.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }
void DelayTime::update(float) {}

}  // namespace engine
