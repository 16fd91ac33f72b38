#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

// Touches one at a time. onTouchBegan returns whether the listener claims the touch; only a
// claimant hears that touch's moves, end and cancel. The swallow flag is read after each handler
// returns, so a handler may change it for the touch being handled: a claimant that swallows keeps
// the touch from every listener below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(const Touch* touch) const;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, {}) {}

private:
    friend class EventDispatcher;
    void claim(const Touch* touch);
    void unclaim(const Touch* touch);

    bool swallow_ = false;
    std::vector<const Touch*> claimed_;  // compared, never read through
};

}  // namespace engine
