#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/scene/Node.h"

namespace engine {

// Scales a node from its current scale to the given one. The three-axis form scales z too; the
// others leave z alone.
class ScaleTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        float endX = 1.0f;
        float endY = 1.0f;
        float startX = 1.0f;
        float startY = 1.0f;
        float endZ = 1.0f;
        float startZ = 1.0f;
        bool is3D = false;
        void begin(const Node& target) {
            startX = target.getScaleX();
            startY = target.getScaleY();
            startZ = target.getScaleZ();
        }
        void apply(Node& target, float t) const {
            if (t >= 1.0f) {
                target.setScale(endX, endY);
                if (is3D) target.setScaleZ(endZ);
                return;
            }
            target.setScale(startX + (endX - startX) * t, startY + (endY - startY) * t);
            if (is3D) target.setScaleZ(startZ + (endZ - startZ) * t);
        }
    };

    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);
    bool init(float duration, float scaleX, float scaleY) { return init(duration, scaleX, scaleY, 1.0f, false); }
    bool init(float duration, float scaleX, float scaleY, float scaleZ, bool is3D);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
