#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node that screens build on. Its size is the window size; its lower-left corner sits
// at its position, and scale and rotation turn about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    Layer();
};

}  // namespace engine
