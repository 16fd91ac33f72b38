/*
 * Blends a node's colour from the one it has at the start to a fixed one, overwriting it at every
 * step.
 */
#include "engine/action/TintTo.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) { return createObject<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
    state_.to = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, state_.to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    state_.begin(*target);
}

// Channels are cut to whole numbers, so 0 to 255 halfway gives 127; from t 1 on the exact target
// colour is set.
void TintTo::update(float t) {
    if (target_) state_.apply(*target_, t);
}

}  // namespace engine
