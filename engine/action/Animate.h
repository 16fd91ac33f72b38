#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays an animation on a sprite: frame i shows from i x delay until (i + 1) x delay in each loop;
// the last frame stays at the end unless the animation restores the original frame. Nothing
// happens on a node that is not a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int currentFrame_ = -1;
};

}  // namespace engine
