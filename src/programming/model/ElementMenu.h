#pragma once

#include "engine/math/Vec2.h"
#include "programming/model/ElementUnit.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// A block on the palette (or shown only): dragged sideways out of the palette it makes a canvas
// block under the finger; dragged up or down it lets the palette scroll. It keeps the scale its
// layout gives it.
class ElementMenu : public ElementUnit {
public:
    // More listed canvas blocks than this and the palette gives out no more.
    static constexpr size_t kMaxCanvasBlocks = 100;

    static ElementMenu* create();
    ElementMenu();

    // The block's init, then the palette role.
    bool init() override;
    // Builds the block, then gives each body piece a copy of its touch listener (touches go on
    // to what lies below).
    void initElementByIndex(eElementIndex index) override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The canvas block of this kind under the finger, now the dragged block.
    void createElement();
    // The prompt to allow recording; the number is unused.
    void showTip(int unused);
    // The note that the canvas holds as many blocks as it takes (OK only).
    void showFullTip();

    bool getIsCreate() const { return isCreate_; }
    bool getIsScroll() const { return isScroll_; }

protected:
    bool isCreate_ = false;
    bool isScroll_ = false;
    engine::Vec2 touchBeganPoint_;
    engine::Vec2 touchMovedPoint_;
};
