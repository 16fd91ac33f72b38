/*
 * Decides whether a light shines by walking its parent chain afresh on each call.
 */
#include "engine/3d/BaseLight.h"

namespace engine {

bool BaseLight::isLighting() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace engine
