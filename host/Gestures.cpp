/*
 * Plays one-finger and two-finger gestures into the render view as a press, evenly spaced moves
 * and a lift, running a frame through `step` before each move.
 */
#include "host/Gestures.h"

#include <algorithm>

#include "engine/base/GLView.h"

namespace host {

namespace {

constexpr int kFirst = 0;
constexpr int kSecond = 1;

}  // namespace

void Gestures::drag(engine::GLView* view, const engine::Vec2& from, const engine::Vec2& by, uint64_t frames,
                    const StepFrame& step) {
    // At least one move also keeps the division below from being by zero.
    const uint64_t moves = std::max<uint64_t>(1, frames);
    view->touchesBegan({kFirst}, {from});
    for (uint64_t i = 1; i <= moves; ++i) {
        step();
        // With `by` (8, 0) and 4 moves the offsets are 2, 4, 6 and 8, so the lift comes where the
        // last move ended.
        view->touchesMoved({kFirst}, {from + by * (static_cast<float>(i) / static_cast<float>(moves))});
    }
    view->touchesEnded({kFirst}, {from + by});
}

void Gestures::pinch(engine::GLView* view, const engine::Vec2& centre, float spread, float delta, uint64_t frames,
                     const StepFrame& step) {
    const uint64_t moves = std::max<uint64_t>(1, frames);
    auto at = [&](float f) {
        // Each finger takes half the distance, which keeps the centre still.
        const float half = (spread + delta * f) / 2.0f;
        return std::vector<engine::Vec2>{centre - engine::Vec2(half, 0), centre + engine::Vec2(half, 0)};
    };
    view->touchesBegan({kFirst, kSecond}, at(0));
    for (uint64_t i = 1; i <= moves; ++i) {
        step();
        view->touchesMoved({kFirst, kSecond}, at(static_cast<float>(i) / static_cast<float>(moves)));
    }
    view->touchesEnded({kFirst, kSecond}, at(1));
}

}  // namespace host
