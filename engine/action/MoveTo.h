#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a node in a straight line from where it is to a position; it ends exactly there.
class MoveTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec2 end;
        Vec2 start;
        void begin(const Node& target) { start = target.getPosition(); }
        void apply(Node& target, float t) const { target.applyPosition(t >= 1.0f ? end : start + (end - start) * t); }
    };

    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
