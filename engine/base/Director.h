#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/MainThreadQueue.h"

namespace engine {

// Owns the frame loop. One frame: posted main-thread tasks, the scheduler, then the autorelease drain.
class Director {
public:
    static Director* getInstance();

    // Safe from any thread.
    void postToMainThread(std::function<void()> task);
    void mainLoop(float dt);

    uint64_t frameCount() const { return frames_; }

private:
    MainThreadQueue mainThread_;
    uint64_t frames_ = 0;
};

}  // namespace engine
