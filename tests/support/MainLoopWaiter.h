#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Steps Director::mainLoop until a condition holds, bounded by wall-clock time. For waiting on real
// sockets and threads; logic on the frame clock steps frames itself.
class MainLoopWaiter {
public:
    static constexpr float kFrame = 1.0f / 64.0f;

    // True when `done` held before `timeout` ran out.
    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Keeps stepping for `span` (to let late deliveries show up).
    static void runFor(std::chrono::milliseconds span);
};

}  // namespace testsupport
