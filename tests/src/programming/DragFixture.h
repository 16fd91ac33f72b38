#pragma once

#include "engine/ui/ImageView.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "src/programming/ScreenFixture.h"

// The editing screen with synthetic touches: the programming screen on the running scene, opened
// as its openers do, with its canvas and its delete area along the bottom (y 0 to 220), a hold
// measured on the 1/64 s clock.
class DragFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen_ = openSeen();
        canvas_ = screen_->getEditingLayer();
    }

    // Frames that pass the 0.3 s hold (19 frames are 0.297 s, 20 are 0.3125 s).
    static constexpr int kHoldFrames = 20;

    static engine::ui::ImageView* image(ElementUnit* b, size_t piece = 0) { return b->getImages()[piece]->getImage(); }
    // A point on a piece, as a fraction of its size, in world space.
    static engine::Vec2 on(ElementUnit* b, float fx = 0.75f, float fy = 0.5f, size_t piece = 0) {
        engine::ui::ImageView* i = image(b, piece);
        return i->convertToWorldSpace(engine::Vec2(i->getContentSize().width * fx, i->getContentSize().height * fy));
    }
    static engine::Vec2 origin(ElementUnit* b) { return b->getParent()->convertToWorldSpace(b->getPosition()); }

    // Presses at `at` and holds until the block is picked up.
    void press(const engine::Vec2& at) {
        touch_.down(0, at);
        for (int i = 0; i < kHoldFrames; ++i) frame();
        // The little jump of the pick-up has landed.
        settle();
        pressed_ = at;
    }
    // Moves the pressed finger so the dragged block's origin ends `by` away from where it was.
    void moveBy(const engine::Vec2& by, int steps = 4) {
        for (int i = 1; i <= steps; ++i) touch_.move(0, pressed_ + by * (static_cast<float>(i) / steps));
        pressed_ = pressed_ + by;
    }
    void release() {
        touch_.up(0, pressed_);
        settle();
    }
    // Frames for the pick-up jump (0.06 s) and the delete-area fades (0.1 s) to end.
    void settle() {
        for (int i = 0; i < 8; ++i) frame();
    }
    // Drags block b by its piece so its origin lands on `world`, then lets go there.
    void dragOriginTo(ElementUnit* b, const engine::Vec2& world, bool letGo = true, float fx = 0.75f) {
        press(on(b, fx));
        moveBy(world - origin(b));
        if (letGo) release();
    }
    // A point inside the delete area.
    static engine::Vec2 bin() { return engine::Vec2(1024, 100); }

    ProgrammingMainLayer* screen_ = nullptr;
    // Touches in world space.
    struct Finger {
        DragFixture* fixture;
        void down(int id, const engine::Vec2& p) { fixture->injector_->down(id, p); }
        void move(int id, const engine::Vec2& p) { fixture->injector_->move(id, p); }
        void up(int id, const engine::Vec2& p) { fixture->injector_->up(id, p); }
        void tap(const engine::Vec2& p) { fixture->injector_->tap(p); }
    } touch_{this};
    engine::Vec2 pressed_;
};
