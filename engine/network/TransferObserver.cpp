/*
 * Keeps one process-wide observer and an atomic flag that lets other threads ask whether it is
 * set.
 */
#include "engine/network/TransferObserver.h"

#include <utility>

namespace engine {

TransferObserver* TransferObserver::getInstance() {
    static TransferObserver instance;
    return &instance;
}

void TransferObserver::setObserver(Observer observer) {
    observer_ = std::move(observer);
    wanted_ = static_cast<bool>(observer_);
}

void TransferObserver::notify(const TransferOutcome& outcome) {
    if (!observer_) return;
    // A copy, so the observer may replace itself while it runs.
    Observer observer = observer_;
    observer(outcome);
}

}  // namespace engine
