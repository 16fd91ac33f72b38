#pragma once

#include <string>

#include "engine/event/Event.h"

namespace engine {

// A named event with an opaque pointer chosen by the sender (it may be a number cast to a pointer).
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}

    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace engine
