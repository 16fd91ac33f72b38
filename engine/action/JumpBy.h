#pragma once

#include <cmath>

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a node by an offset in a number of parabolic hops of the given height. With a zero offset
// the node hops in place and lands where it started.
class JumpBy : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec2 delta;
        float height = 0.0f;
        int jumps = 1;
        Vec2 start;
        Vec2 previous;
        void begin(const Node& target) { start = previous = target.getPosition(); }
        void apply(Node& target, float t) {
            float hop = t >= 1.0f ? 0.0f : std::fmod(t * static_cast<float>(jumps), 1.0f);
            float lift = height * 4.0f * hop * (1.0f - hop);
            start += target.getPosition() - previous;
            Vec2 position = start + Vec2(delta.x * t, delta.y * t + lift);
            target.applyPosition(position);
            previous = position;
        }
    };

    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
