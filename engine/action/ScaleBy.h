#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/ScaleTo.h"
#include "engine/scene/Node.h"

namespace engine {

// Multiplies a node's scale by the given factors over its duration.
class ScaleBy : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    // A scale to the start times the factors.
    struct State {
        float byX = 1.0f;
        float byY = 1.0f;
        ScaleTo::State to;
        void begin(const Node& target) {
            to.begin(target);
            to.endX = to.startX * byX;
            to.endY = to.startY * byY;
        }
        void apply(Node& target, float t) const { to.apply(target, t); }
    };

    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // Divides by the same factors (a zero factor has no reverse).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
