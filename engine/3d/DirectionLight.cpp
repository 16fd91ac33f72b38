/*
 * Creates directional lights and works out their world direction on demand.
 */
#include "engine/3d/DirectionLight.h"

namespace engine {

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = createObject<DirectionLight>();
    if (!light) return nullptr;
    light->setDirection(direction);
    light->setColor(color);
    return light;
}

Vec3 DirectionLight::getDirectionInWorld() const {
    const Node* parent = getParent();
    // Uses the parent's transform, so rotating the light node itself does not change the result.
    return parent ? parent->getNodeToWorldTransform3D().transformVector(direction_) : direction_;
}

}  // namespace engine
