#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace engine {

// Turns a node from its current rotation to the given angle in degrees, the long way if need be:
// a turn from 0 to 1080 makes three full turns. The 3D form turns all three Euler angles.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees3D);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 end_;
    Vec3 start_;
    bool is3D_ = false;
};

}  // namespace engine
