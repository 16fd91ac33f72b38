/*
 * Drives the director's main loop by hand, one fixed time step per pass, while real time decides
 * when to give up.
 */
#include "support/MainLoopWaiter.h"

#include <thread>

#include "engine/base/Director.h"

namespace testsupport {

bool MainLoopWaiter::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        engine::Director::getInstance()->mainLoop(kFrame);
        // Checked after the step and before the deadline, so even a zero timeout gets one step.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MainLoopWaiter::runFor(std::chrono::milliseconds span) {
    waitUntil([] { return false; }, span);
}

}  // namespace testsupport
