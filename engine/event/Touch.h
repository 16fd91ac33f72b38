#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

// One finger on the screen. Locations are in design space (origin lower left); the "in view"
// variants are in frame pixels with the origin at the top left and y pointing down.
class Touch : public Ref {
public:
    Touch() = default;
    bool init() { return true; }
    static Touch* create();

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousInView_; }
    Vec2 getStartLocationInView() const { return startInView_; }

    // The first call also sets the start and previous locations.
    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_, previous_, start_;
    Vec2 locationInView_, previousInView_, startInView_;
};

}  // namespace engine
