#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace engine {

// Turns a node from its current rotation to the given angle in degrees, the long way if need be:
// a turn from 0 to 1080 makes three full turns. The 3D form turns all three Euler angles.
class RotateTo : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec3 end;
        Vec3 start;
        bool is3D = false;
        void begin(const Node& target) { start = target.getRotation3D(); }
        void apply(Node& target, float t) const {
            if (!is3D) {
                target.setRotation(t >= 1.0f ? end.z : start.z + (end.z - start.z) * t);
                return;
            }
            target.setRotation3D(t >= 1.0f ? end : start + (end - start) * t);
        }
    };

    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees3D);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
