#pragma once

#include <string>

#include "engine/scene/Layer.h"

class ElementUnit;

// The course tutorial over the programming screen. What the blocks use so far: advancing to the
// next step when a palette block has been dropped, and number blocks made for a step.
class ProMethodGuideLayer : public engine::Layer {
public:
    static ProMethodGuideLayer* create();
    ProMethodGuideLayer();

    bool init() override;

    // Moves on to the tutorial's next step.
    void nextGuide();
    // The number of steps moved on since the tutorial started.
    int getStepsAdvanced() const { return stepsAdvanced_; }
    // A canvas number block showing `text` ("FileNode_1"/"Button_1"), on the canvas and registered
    // with the editing controller; null without a canvas.
    ElementUnit* createElement(const std::string& text);

private:
    int stepsAdvanced_ = 0;
};
