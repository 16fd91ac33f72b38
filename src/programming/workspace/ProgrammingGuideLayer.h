#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
}

// The first-use guide over the programming screen: eight steps, one step node of its layout shown
// at a time, each moved on by its button; the last one's button ends it. It dims the screen and
// takes every touch its buttons do not, so nothing below reacts meanwhile. Its texts follow the
// language at the time it is built.
class ProgrammingGuideLayer : public engine::Layer {
public:
    static constexpr int kStepCount = 9;
    static constexpr int kLastStep = 8;

    static ProgrammingGuideLayer* create();
    ProgrammingGuideLayer();

    // False when the layer or its layout cannot be made.
    bool init() override;
    // Every step button: the next step's node, or the end.
    void onNextBtnCallback(engine::Ref* sender);

    int getGuideStep() const { return guideStep_; }
    engine::Node* getRootNode() const { return rootNode_.get(); }
    // The node of step 1..9 (3 to 6 lie in the title bar).
    engine::Node* stepNode(int step) const;

private:
    void fillStep(int step, engine::Node* node);

    engine::WeakPtr<engine::Node> rootNode_;
    int guideStep_ = 0;
};
