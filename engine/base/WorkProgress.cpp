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
    if (!wanted()) return;
    Report report;
    report.phase = Phase::Begin;
    report.id = id;
    report.label = label;
    report.unit = unit;
    report.total = total;
    tell(std::move(report));
}

void WorkProgress::advance(const std::string& id, int64_t done, int64_t total) {
    if (!wanted()) return;
    Report report;
    report.phase = Phase::Advance;
    report.id = id;
    report.done = done;
    report.total = total;
    tell(std::move(report));
}

void WorkProgress::end(const std::string& id, bool ok, const std::string& outcome) {
    if (!wanted()) return;
    Report report;
    report.phase = Phase::End;
    report.id = id;
    report.ok = ok;
    report.outcome = outcome;
    tell(std::move(report));
}

}  // namespace engine
