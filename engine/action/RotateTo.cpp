#include "engine/action/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, Vec3(0.0f, 0.0f, degrees), false);
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees3D) {
    return createObject<RotateTo>(duration, degrees3D, true);
}

bool RotateTo::init(float duration, const Vec3& degrees, bool is3D) {
    end_ = degrees;
    is3D_ = is3D;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return is3D_ ? create(duration_, end_) : create(duration_, end_.z);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation3D();
}

void RotateTo::update(float t) {
    if (!target_) return;
    if (!is3D_) {
        target_->setRotation(t >= 1.0f ? end_.z : start_.z + (end_.z - start_.z) * t);
        return;
    }
    target_->setRotation3D(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

}  // namespace engine
