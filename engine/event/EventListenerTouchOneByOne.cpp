/*
 * Creates and copies one-by-one touch listeners and keeps the list of touches each has claimed.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createObject<EventListenerTouchOneByOne>(); }

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(const Touch* touch) {
    // Claiming the same touch twice leaves a single entry.
    if (!hasClaimed(touch)) claimed_.push_back(touch);
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // Does nothing when the touch was not claimed.
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), touch), claimed_.end());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    if (!copy) return nullptr;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // The swallow flag is copied but claimed_ is not: touches in progress stay with the original
    // listener.
    copy->swallow_ = swallow_;
    return copy;
}

}  // namespace engine
