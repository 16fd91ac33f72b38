#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a scene graph run by the director. Its size is the window size; its lower-left
// corner sits at its position.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene();
};

}  // namespace engine
