/*
 * Sends each line either to stderr or to a bounded in-memory queue. Switching the target also
 * updates the atomic flags, which callers can read without the lock.
 */
#include "engine/base/LogSink.h"

#include <cstdio>

namespace engine {

LogSink* LogSink::getInstance() {
    static LogSink instance;
    return &instance;
}

void LogSink::toConsole() {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.clear();
    keep_ = 0;
    console_ = true;
    wanted_ = true;
}

void LogSink::toMemory(size_t keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keep_ = keep;
    while (kept_.size() > keep_) kept_.pop_front();
    console_ = false;
    wanted_ = keep > 0;
}

void LogSink::write(std::string_view line) {
    if (console_) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Must come before the size test: with nothing kept, 0 == 0 would pop from an empty deque.
    // Otherwise a full queue loses its oldest line.
    if (keep_ == 0) return;
    if (kept_.size() == keep_) kept_.pop_front();
    kept_.emplace_back(line);
}

std::vector<std::string> LogSink::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {kept_.begin(), kept_.end()};
}

void LogSink::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.clear();
}

}  // namespace engine
