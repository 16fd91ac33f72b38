/*
 * Turns progress from 0 to 1 into a frame index and swaps the sprite's frame only when that index
 * changes. Starting retains the sprite's present frame if the animation asks for restoring, and
 * stopping puts it back. Frames and loops are read from the animation at each update.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Animation.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

Animate::~Animate() {
    if (original_) original_->release();
    if (animation_) animation_->release();
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    animation_->retain();
    // Worked out once, so later changes to delay, frames or loops leave the duration alone. 4
    // frames of 0.1 s in 2 loops give 0.8 s; 0 loops count as 1.
    return initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
}

Animate* Animate::clone() const { return create(animation_->clone()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so a rerun's first update sets its frame even if the last run ended on
    // it.
    currentFrame_ = -1;
    if (original_) {
        original_->release();
        original_ = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame()) {
        original_ = sprite->getSpriteFrame();
        if (original_) original_->retain();
    }
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && original_ && animation_->getRestoreOriginalFrame()) {
        sprite->setSpriteFrame(original_);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    int count = static_cast<int>(frames.size());
    int index = count - 1;
    if (t < 1.0f) {
        // Position in frames over all loops; the small bias keeps an exact frame boundary from
        // rounding down to the frame before.
        float loops = static_cast<float>(std::max(1u, animation_->getLoops()));
        // With 4 frames and 2 loops, t = 0.625 gives 5, and 5 % 4 shows frame 1.
        long shown = static_cast<long>(std::floor(t * loops * static_cast<float>(count) + 1.0e-4f));
        index = static_cast<int>(shown % count);
    }
    if (index != currentFrame_) {
        currentFrame_ = index;
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
}

}  // namespace engine
