#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Tasks handed to the main thread from any thread; the director runs them at the start of a frame.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs the tasks posted so far; tasks posted while running wait for the next call.
    void runPending();
    bool empty() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    // Set with the first task posted since the last run: most frames find nothing and skip the lock.
    std::atomic<bool> pending_{false};
};

}  // namespace engine
