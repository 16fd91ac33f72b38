#include "engine/base/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    pending_.store(true, std::memory_order_release);
}

void MainThreadQueue::runPending() {
    // A task posted as this reads false runs on the next call, as if posted a little later.
    if (!pending_.load(std::memory_order_acquire)) return;
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
        pending_.store(false, std::memory_order_relaxed);
    }
    for (auto& task : batch) {
        if (task) task();
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
    pending_.store(false, std::memory_order_relaxed);
}

}  // namespace engine
