#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, Vec3(0.0f, 0.0f, degrees), false);
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees3D) {
    return createObject<RotateBy>(duration, degrees3D, true);
}

bool RotateBy::init(float duration, const Vec3& degrees, bool is3D) {
    delta_ = degrees;
    is3D_ = is3D;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return is3D_ ? create(duration_, delta_) : create(duration_, delta_.z); }

RotateBy* RotateBy::reverse() const { return is3D_ ? create(duration_, -delta_) : create(duration_, -delta_.z); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (!target_) return;
    start_ += target_->getRotation3D() - previous_;
    Vec3 rotation = start_ + delta_ * t;
    if (is3D_) {
        target_->setRotation3D(rotation);
    } else {
        target_->setRotation(rotation.z);
    }
    previous_ = target_->getRotation3D();
}

}  // namespace engine
