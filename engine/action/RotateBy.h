#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace engine {

// Turns a node by an angle in degrees (clockwise for positive angles) over its duration. Turns made
// meanwhile by others add up with this one. The 3D form turns all three Euler angles.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees3D);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec3 delta_;
    Vec3 start_;
    Vec3 previous_;
    bool is3D_ = false;
};

}  // namespace engine
