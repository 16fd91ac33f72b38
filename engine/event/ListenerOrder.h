#pragma once

namespace engine {

class EventListener;

// The order in which the event dispatcher delivers to the listeners of one kind (see
// EventDispatcher): fixed priorities below 0, then the scene graph from the node drawn on top,
// then fixed priorities of 0 and more.
struct ListenerOrder {
    bool operator()(const EventListener* a, const EventListener* b) const;
};

}  // namespace engine
