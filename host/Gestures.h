#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vec2.h"

namespace engine {
class GLView;
}

namespace host {

// Finger gestures fed through the render view, one move event a frame, for the host's commands
// and for tests (which step their own frame clock).
class Gestures {
public:
    using StepFrame = std::function<void()>;

    // One finger pressed at `from`, moved by `by` evenly over `frames` moves (one at least), each
    // after a frame, then lifted.
    static void drag(engine::GLView* view, const engine::Vec2& from, const engine::Vec2& by, uint64_t frames,
                     const StepFrame& step);
    // Two fingers `spread` apart across `centre` (side by side), moved apart by `delta` in all
    // (together when negative) evenly over `frames` moves, both in each move event, then lifted.
    static void pinch(engine::GLView* view, const engine::Vec2& centre, float spread, float delta, uint64_t frames,
                      const StepFrame& step);
};

}  // namespace host
