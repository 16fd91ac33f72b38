#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a node in a straight line from where it is to a position; it ends exactly there. The 3D
// form moves z too; the 2D form leaves z alone.
class MoveTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec2 end;
        Vec2 start;
        float endZ = 0.0f;
        float startZ = 0.0f;
        bool is3D = false;
        void begin(const Node& target) {
            start = target.getPosition();
            startZ = target.getPositionZ();
        }
        void apply(Node& target, float t) const {
            const Vec2 position = t >= 1.0f ? end : start + (end - start) * t;
            if (!is3D) {
                target.applyPosition(position);
                return;
            }
            target.setPosition3D(Vec3(position.x, position.y, t >= 1.0f ? endZ : startZ + (endZ - startZ) * t));
        }
    };

    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    bool init(float duration, const Vec2& position) { return init(duration, Vec3(position.x, position.y, 0.0f), false); }
    bool init(float duration, const Vec3& position, bool is3D);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
