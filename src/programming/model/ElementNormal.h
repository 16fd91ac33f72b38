#pragma once

#include "engine/math/Vec2.h"
#include "programming/model/ElementUnit.h"
#include "programming/model/eMoveType.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// A block on the canvas: picked up by a press held 0.3 s (with the blocks below it when pressed
// on the left half of "Image_1"), dragged, snapped where the snap marker shows or deleted on the
// delete area; in copy mode a tap duplicates it. Its snap test decides where a dragged block
// would land on it.
class ElementNormal : public ElementUnit {
public:
    static constexpr float kHoldSeconds = 0.3f;

    static ElementNormal* create();
    ElementNormal();

    // The block's init, then the canvas role.
    bool init() override;
    // Builds the block, then gives each body piece a copy of its touch listener (swallowing).
    void initElementByIndex(eElementIndex index) override;

    virtual bool getIsTouchLeft() const { return isTouchLeft_; }
    virtual void setIsTouchLeft(bool on) { isTouchLeft_ = on; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The press has been held long enough: the block is picked up.
    void updateTime(float dt);
    // Whether the dragged block would land on this block; on a hit the controller shows the snap
    // marker there.
    bool detectElement(ElementUnit* dragged);

    bool getIsLongTouch() const { return isLongTouch_; }
    bool getIsPressLeft() const { return isPressLeft_; }

protected:
    bool isTouchLeft_ = false;
    bool isLongTouch_ = false;
    bool isPressLeft_ = false;
    engine::Vec2 touchBeganPoint_;
    engine::Vec2 touchMovedPoint_;

private:
    // A hit with the move type at the target point in this block's space.
    bool hit(eMoveType type, const engine::Vec2& point);
    // The delete area holds the touch.
    static bool inDeleteArea(const engine::Vec2& location);
};
