#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Scales a node from its current scale to the given one.
class ScaleTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        float endX = 1.0f;
        float endY = 1.0f;
        float startX = 1.0f;
        float startY = 1.0f;
        void begin(const Node& target) {
            startX = target.getScaleX();
            startY = target.getScaleY();
        }
        void apply(Node& target, float t) const {
            if (t >= 1.0f) {
                target.setScale(endX, endY);
                return;
            }
            target.setScale(startX + (endX - startX) * t, startY + (endY - startY) * t);
        }
    };

    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
