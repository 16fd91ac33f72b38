#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a node by an offset over its duration. Moves made meanwhile by others (another MoveBy, a
// drag) add up with this one instead of being overwritten.
class MoveBy final : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec2 delta;
        Vec2 start;
        Vec2 previous;
        void begin(const Node& target) { start = previous = target.getPosition(); }
        void apply(Node& target, float t) {
            start += target.getPosition() - previous;
            // Handed over from a local: a load of the member just stored can stall the setter.
            Vec2 position = start + delta * t;
            previous = position;
            target.applyPosition(position);
        }
    };

    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
