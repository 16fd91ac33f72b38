/*
 * Creates touches and updates their positions.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create() { return createObject<Touch>(); }

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView) {
    id_ = id;
    if (!started_) {
        started_ = true;
        // With previous equal to the current location, the first delta is zero.
        start_ = previous_ = location;
        startInView_ = previousInView_ = locationInView;
    } else {
        // Must precede the overwrite below: going from x 10 to x 13 gives a delta of 3.
        previous_ = location_;
        previousInView_ = locationInView_;
    }
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace engine
