/*
 * Forwards the begin, advance and end of long work to a single observer held by one shared
 * instance. setObserver keeps the wanted flag in step with the observer, and begin, advance and
 * end test that flag first, so without a listener no Report is built.
 */
#include "engine/base/WorkProgress.h"

#include <utility>

namespace engine {

WorkProgress* WorkProgress::getInstance() {
    static WorkProgress instance;
    return &instance;
}

void WorkProgress::setObserver(Observer observer) {
    observer_ = std::move(observer);
    wanted_ = static_cast<bool>(observer_);
}

void WorkProgress::tell(Report report) {
    if (!observer_) return;
    // A copy: the observer may replace itself while it runs.
    Observer observer = observer_;
    observer(report);
}

void WorkProgress::begin(const std::string& id, const std::string& label, const std::string& unit, int64_t total) {
    if (wanted()) tell({Phase::Begin, id, label, unit, 0, total, true, ""});
}

void WorkProgress::advance(const std::string& id, int64_t done, int64_t total) {
    if (wanted()) tell({Phase::Advance, id, "", "", done, total, true, ""});
}

void WorkProgress::end(const std::string& id, bool ok, const std::string& outcome) {
    if (wanted()) tell({Phase::End, id, "", "", 0, -1, ok, outcome});
}

}  // namespace engine
