#pragma once

#include "engine/3d/BaseLight.h"
#include "engine/math/Color3B.h"

namespace engine {

// Light of one colour from everywhere.
class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);
    bool init() override { return Node::init(); }

    Kind getLightType() const override { return Kind::AMBIENT; }
};

}  // namespace engine
