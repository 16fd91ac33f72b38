#pragma once

#include "engine/math/Vec2.h"
#include "programming/model/ElementUnit.h"

// A block on the palette (or shown only): dragged sideways out of the palette it makes a canvas
// block. It keeps the scale its layout gives it.
class ElementMenu : public ElementUnit {
public:
    static ElementMenu* create();
    ElementMenu();

    // The block's init, then the palette role.
    bool init() override;

protected:
    bool isCreate_ = false;
    bool isScroll_ = false;
    engine::Vec2 touchBeganPoint_;
    engine::Vec2 touchMovedPoint_;
};
