/*
 * Adds a fixed amount to a node's content size by degrees: starting records the size, and every
 * step shifts that base by what others changed since the last one before writing the result.
 */
#include "engine/action/ResizeBy.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

ResizeBy* ResizeBy::create(float duration, const Size& delta) { return createObject<ResizeBy>(duration, delta); }

bool ResizeBy::init(float duration, const Size& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

ResizeBy* ResizeBy::clone() const { return create(duration_, delta_); }

ResizeBy* ResizeBy::reverse() const { return create(duration_, Size(-delta_.width, -delta_.height)); }

void ResizeBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getContentSize();
}

void ResizeBy::update(float t) {
    if (!target_) return;
    const Size now = target_->getContentSize();
    // A width of 100 growing by 50 is 125 halfway; if other code makes that 135, the base moves to
    // 110.
    start_.width += now.width - previous_.width;
    start_.height += now.height - previous_.height;
    const Size size(std::max(0.0f, start_.width + delta_.width * t), std::max(0.0f, start_.height + delta_.height * t));
    target_->setContentSize(size);
    // Read back, since the node may not keep exactly what it was given.
    previous_ = target_->getContentSize();
}

}  // namespace engine
