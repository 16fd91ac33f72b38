/*
 * Declares a listener with separate callbacks for key press and key release, of which invoke runs
 * one per event.
 */
#pragma once

#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace engine {

// Key presses and releases (the back key among them).
class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    bool init() { return true; }

    // One of the two is enough; an event whose callback is empty is dropped by invoke.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;
    void invoke(Event* event) override;

    Callback onKeyPressed;
    Callback onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD, {}) {}
};

}  // namespace engine
