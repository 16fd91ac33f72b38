/*
 * Lets ordered listener sets sort by the dispatcher's own comparison,
 * EventDispatcher::comesBefore.
 */
#include "engine/event/ListenerOrder.h"

#include "engine/event/EventDispatcher.h"

namespace engine {

bool ListenerOrder::operator()(const EventListener* a, const EventListener* b) const {
    return EventDispatcher::comesBefore(a, b);
}

}  // namespace engine
