#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace engine {

// Turns a node by an angle in degrees (clockwise for positive angles) over its duration. Turns made
// meanwhile by others add up with this one. The 3D form turns all three Euler angles.
class RotateBy : public ActionInterval {
public:
    // What a step reads and writes; the action manager keeps a copy in its own storage.
    struct State {
        Vec3 delta;
        Vec3 start;
        Vec3 previous;
        bool is3D = false;
        void begin(const Node& target) { start = previous = target.getRotation3D(); }
        void apply(Node& target, float t) {
            start += target.getRotation3D() - previous;
            Vec3 rotation = start + delta * t;
            if (is3D) {
                target.setRotation3D(rotation);
            } else {
                target.setRotation(rotation.z);
            }
            previous = target.getRotation3D();
        }
    };

    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees3D);
    bool init(float duration, const Vec3& degrees, bool is3D);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class ActionProgram;
    State state_;
};

}  // namespace engine
