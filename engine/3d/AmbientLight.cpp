/*
 * Creates an ambient light and stores its colour as the node colour.
 */
#include "engine/3d/AmbientLight.h"

namespace engine {

AmbientLight* AmbientLight::create(const Color3B& color) {
    auto* light = createObject<AmbientLight>();
    if (light) light->setColor(color);
    return light;
}

}  // namespace engine
