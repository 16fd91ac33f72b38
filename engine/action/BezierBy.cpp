/*
 * Moves a node along the curve by writing absolute positions measured from a start point. Starting
 * the action records the node's position; each update first shifts that start by whatever moved
 * the node since the last write, then writes the next point.
 */
#include "engine/action/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const Curve& curve) { return createObject<BezierBy>(duration, curve); }

bool BezierBy::init(float duration, const Curve& curve) {
    curve_ = curve;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(duration_, curve_); }

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the start lies at -end and the control points swap places.
    return create(duration_, Curve{curve_.control2 - curve_.end, curve_.control1 - curve_.end, -curve_.end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::step(float dt) { update(advance(dt)); }

Vec2 BezierBy::pointAt(const Curve& curve, float t) {
    // The first point is offset 0, so its weight, u cubed, drops out. At t = 0.5 the other three
    // weigh 0.375, 0.375 and 0.125.
    const float u = 1.0f - t;
    const float b1 = 3.0f * u * u * t;
    const float b2 = 3.0f * u * t * t;
    const float b3 = t * t * t;
    return Vec2(curve.control1.x * b1 + curve.control2.x * b2 + curve.end.x * b3,
                curve.control1.y * b1 + curve.control2.y * b2 + curve.end.y * b3);
}

void BezierBy::update(float t) {
    if (!target_) return;
    // If a drag moved the node by (5, 0) since the last update, the rest of the curve shifts by
    // (5, 0) too.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + pointAt(curve_, t);
    target_->setPosition(previous_);
}

}  // namespace engine
