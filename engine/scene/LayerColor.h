#pragma once

#include "engine/math/Color4B.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha becomes the opacity. Window-sized unless a
// size is given.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color) { return init(color); }
    bool initWithColor(const Color4B& color, float width, float height) { return init(color, width, height); }

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }
};

}  // namespace engine
