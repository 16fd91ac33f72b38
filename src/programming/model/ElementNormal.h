#pragma once

#include "engine/math/Vec2.h"
#include "programming/model/ElementUnit.h"

// A block on the canvas: picked up by a held press, dragged, snapped where the snap marker shows
// or deleted on the delete area.
class ElementNormal : public ElementUnit {
public:
    static ElementNormal* create();
    ElementNormal();

    // The block's init, then the canvas role.
    bool init() override;

    virtual bool getIsTouchLeft() const { return isTouchLeft_; }
    virtual void setIsTouchLeft(bool on) { isTouchLeft_ = on; }

protected:
    bool isTouchLeft_ = false;
    bool isLongTouch_ = false;
    bool isPressLeft_ = false;
    engine::Vec2 touchBeganPoint_;
    engine::Vec2 touchMovedPoint_;
};
