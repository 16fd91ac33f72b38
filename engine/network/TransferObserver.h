#pragma once

#include <atomic>
#include <functional>

#include "engine/network/TransferOutcome.h"

namespace engine {

// Hears how every HTTP request of the engine's client ended, on the main thread, just before the
// request's own callback (also when the request has none). For a host's trace; nothing is built
// while nobody listens.
class TransferObserver {
public:
    using Observer = std::function<void(const TransferOutcome& outcome)>;

    static TransferObserver* getInstance();

    // Main thread.
    void setObserver(Observer observer);
    void notify(const TransferOutcome& outcome);
    // Any thread.
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }

private:
    TransferObserver() = default;

    Observer observer_;
    std::atomic<bool> wanted_{false};
};

}  // namespace engine
