#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Long work (downloads, unpacking, firmware transfers) tells how far it has come, so that a host
// can show it. Each work begins, advances any number of times and ends once; works are told apart
// by their id. Nothing is reported while nobody listens. Main thread only.
class WorkProgress {
public:
    enum class Phase { Begin, Advance, End };
    struct Report {
        Phase phase = Phase::Begin;
        std::string id;       // a download's target path, a package's path ...
        std::string label;    // Begin: what people read, "download notice_1.png"
        std::string unit;     // Begin: what is counted, "bytes", "entries"
        int64_t done = 0;     // Advance: how much is done so far
        int64_t total = -1;   // Begin, Advance: how much there is; -1 when not known
        bool ok = true;       // End: the work succeeded
        std::string outcome;  // End: why it failed; empty on success
    };
    using Observer = std::function<void(const Report& report)>;

    static WorkProgress* getInstance();

    void setObserver(Observer observer);
    // False while nobody listens: callers may skip building labels.
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }

    void begin(const std::string& id, const std::string& label, const std::string& unit, int64_t total);
    void advance(const std::string& id, int64_t done, int64_t total);
    void end(const std::string& id, bool ok, const std::string& outcome);

private:
    WorkProgress() = default;
    void tell(Report report);

    Observer observer_;
    std::atomic<bool> wanted_{false};
};

}  // namespace engine
