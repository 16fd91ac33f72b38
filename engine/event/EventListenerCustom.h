/*
 * Declares a listener that pairs an event name, held by the base class, with one callback taking
 * the custom event.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListener.h"

namespace engine {

class EventCustom;

// Hears custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    bool init(Callback callback);

    // An empty callback passes init, so this check is what tells such a listener apart.
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }
    EventListenerCustom* clone() const override;
    void invoke(Event* event) override;

    Callback onCustomEvent;

    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}
};

}  // namespace engine
