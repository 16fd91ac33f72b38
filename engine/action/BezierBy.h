#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Moves a node along a cubic Bezier curve relative to where it starts: from there (the first
// point, offset 0) through the pull of two control points to the end point, all three given as
// offsets from the start. Moves made meanwhile by others add up with this one, as with MoveBy.
class BezierBy final : public ActionInterval {
public:
    struct Curve {
        Vec2 control1;
        Vec2 control2;
        Vec2 end;
    };

    static BezierBy* create(float duration, const Curve& curve);
    bool init(float duration, const Curve& curve);
    BezierBy* clone() const override;
    // The same path run backwards, from the end back to the start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;

    const Curve& getCurve() const { return curve_; }
    // The offset from the start at progress t (0 to 1).
    static Vec2 pointAt(const Curve& curve, float t);

private:
    Curve curve_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
