#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where engine log lines go. The console (stderr) is the default. Fuzzers, benchmarks and quiet
// host runs send lines to memory, which keeps only the newest ones; a memory that keeps none
// reads as "nobody listens", and callers then skip formatting the line at all.
class LogSink {
public:
    static LogSink* getInstance();

    void toConsole();
    void toMemory(size_t keep);

    // False when a line would be thrown away: check before building costly text (hex dumps).
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }
    bool isConsole() const { return console_.load(std::memory_order_relaxed); }

    void write(std::string_view line);

    // The lines kept in memory, oldest first (empty while writing to the console).
    std::vector<std::string> lines() const;
    void clear();

private:
    LogSink() = default;

    mutable std::mutex mutex_;
    std::deque<std::string> kept_;
    size_t keep_ = 0;
    std::atomic<bool> console_{true};
    std::atomic<bool> wanted_{true};
};

}  // namespace engine
