#pragma once

#include "engine/scene/Layer.h"

// A modal card that explains one block kind: its name and a looping animation, closed with OK.
// Nothing in the app opens it.
class ProgrammingAnimationLayer : public engine::Layer {
public:
    static ProgrammingAnimationLayer* create();
    ProgrammingAnimationLayer();

    // The layer with a dim mask that takes every touch the card does not.
    bool init() override;
    // The card for block kind n (1..21); a kind without layouts shows what it finds.
    void initUI(int n);
};
