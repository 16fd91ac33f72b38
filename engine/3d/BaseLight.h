#pragma once

#include "engine/scene/Node.h"

namespace engine {

// What a light shines on: the nodes whose camera mask holds one of its flags. It lights while it
// and all its ancestors are visible; its colour is the node colour.
class BaseLight : public Node {
public:
    enum class Kind { DIRECTIONAL, AMBIENT };

    virtual Kind getLightType() const = 0;
    float getIntensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity; }
    unsigned short getLightFlag() const { return lightFlag_; }
    void setLightFlag(unsigned short flag) { lightFlag_ = flag; }
    bool isLighting() const;

private:
    float intensity_ = 1.0f;
    unsigned short lightFlag_ = 0xFFFF;
};

}  // namespace engine
