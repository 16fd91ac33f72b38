#pragma once

#include "engine/3d/BaseLight.h"
#include "engine/math/Color3B.h"
#include "engine/math/Vec3.h"

namespace engine {

// Light from one direction, given in the light's parent space: a light under a camera turns with
// the camera.
class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);
    bool init() override { return Node::init(); }

    Kind getLightType() const override { return Kind::DIRECTIONAL; }
    void setDirection(const Vec3& direction) { direction_ = direction; }
    const Vec3& getDirection() const { return direction_; }
    // The direction turned by the parents' rotations into world space.
    Vec3 getDirectionInWorld() const;

private:
    Vec3 direction_{0.0f, 0.0f, -1.0f};
};

}  // namespace engine
