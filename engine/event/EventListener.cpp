/*
 * Supplies the default delivery of non-touch events, which ignores the event.
 */
#include "engine/event/EventListener.h"

namespace engine {

void EventListener::invoke(Event*) {}

}  // namespace engine
