/*
 * Keeps a record per running work in works_, by id, and turns progress reports into log lines and,
 * on a terminal, one live line. begin(), advance() and end() serve works measured by done and
 * total; figures() takes a ready percentage and text and creates its record itself, so it needs no
 * begin(). advance() and end() ignore an unknown id. After a change to works_, showLive() rebuilds
 * the live line from all the records.
 */
#include "host/ProgressLine.h"

#include <algorithm>

#include "host/EventLog.h"

namespace host {

namespace {

constexpr int64_t kKilo = 1024;
// Below this the bytes read better as bytes.
constexpr int64_t kShownInKilo = 10 * kKilo;
// A download smaller than this is over at once: its quarters would say nothing.
constexpr int64_t kQuarteredBytes = 64 * kKilo;

int percentOf(int64_t done, int64_t total) {
    if (total <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(100, done * 100 / total));
}

}  // namespace

// A negative total means unknown and leaves one figure. The larger number picks the unit for both,
// and division rounds down: 5000 of 20000 bytes reads "4 of 19 KB".
std::string ProgressLine::amount(const std::string& unit, int64_t done, int64_t total) {
    if (unit == "bytes") {
        const bool kilo = std::max(done, total) >= kShownInKilo;
        const auto shown = [&](int64_t bytes) { return std::to_string(kilo ? bytes / kKilo : bytes); };
        const std::string suffix = kilo ? " KB" : " bytes";
        return total < 0 ? shown(done) + suffix : shown(done) + " of " + shown(total) + suffix;
    }
    return total < 0 ? std::to_string(done) + " " + unit
                     : std::to_string(done) + " of " + std::to_string(total) + " " + unit;
}

void ProgressLine::begin(const std::string& id, const std::string& label, const std::string& unit, int64_t total) {
    Work work;
    const size_t blank = label.find(' ');
    // "video 05 Car" gives kind "video" and name "05 Car". Without a blank the whole label is the
    // kind and the name stays empty.
    work.kind = label.substr(0, blank);
    work.name = blank == std::string::npos ? std::string() : label.substr(blank + 1);
    work.unit = unit;
    work.total = total;
    log_.add(work.kind, work.name + " started");
    // Comes after the log line, since the move empties work.
    works_[id] = std::move(work);
    showLive();
}

void ProgressLine::advance(const std::string& id, int64_t done, int64_t total) {
    auto it = works_.find(id);
    if (it == works_.end()) return;
    Work& work = it->second;
    work.done = done;
    if (total >= 0) work.total = total;
    // The quarters passed, each once and at its own figure, so the kept lines do not depend on how
    // the reports happened to fall.
    const bool quartered = work.total > 0 && (work.unit != "bytes" || work.total >= kQuarteredBytes);
    // At 110000 of 200000 bytes, 440000 / 200000 gives 2, so the 25% and 50% lines are due,
    // reading 48 and 97 of 195 KB. The cap of 3 leaves 100% to end().
    const int reached = quartered ? std::min(3, static_cast<int>(std::min(done, work.total) * 4 / work.total)) : 0;
    for (int quarter = work.quarters + 1; quarter <= reached; ++quarter) {
        const std::string line = work.name + " " + std::to_string(quarter * 25) + "% (" +
                                 amount(work.unit, work.total * quarter / 4, work.total) + ")";
        if (log_.isTerminal()) {
            log_.keep(work.kind, line);
        } else {
            log_.add(work.kind, line);
        }
    }
    // A report that falls back does not lower the mark, so no quarter is logged twice.
    work.quarters = std::max(work.quarters, reached);
    showLive();
}

void ProgressLine::end(const std::string& id, bool ok, const std::string& reason) {
    auto it = works_.find(id);
    if (it == works_.end()) return;
    // A copy, because the erase destroys the record while its fields are still needed below.
    const Work work = it->second;
    works_.erase(it);
    std::string line = work.name + " ";
    if (!ok) {
        line += "failed (" + (reason.empty() ? std::string("no reason given") : reason) + ")";
    } else {
        // The known total counts as the amount done, even if the last report fell short of it; -1
        // asks amount() for a single figure.
        line += "done (" + amount(work.unit, work.total >= 0 ? work.total : work.done, -1) + ")";
    }
    // The live line first, so that it does not show the ended work again below its last line.
    showLive();
    log_.add(work.kind, line);
}

void ProgressLine::figures(const std::string& id, const std::string& kind, const std::string& name, int percent,
                           const std::string& text) {
    Work& work = works_[id];
    work.ownFigures = true;
    work.kind = kind;
    work.name = name;
    work.percent = std::max(0, std::min(100, percent));
    work.text = text;
    // One line for the marks passed since the last figures, however many.
    const int before = work.marks;
    while (work.marks < 5 && work.percent >= work.marks * 25) ++work.marks;
    // The marks are 0, 25, 50, 75 and 100. Going from 10 to 60 percent passes two of them but logs
    // one line, with the real 60%.
    if (work.marks > before) {
        const std::string line = work.name + " " + std::to_string(work.percent) + "% (" + work.text + ")";
        if (log_.isTerminal()) {
            log_.keep(work.kind, line);
        } else {
            log_.add(work.kind, line);
        }
    }
    showLive();
}

// Forgets a work without logging a result, unlike end().
void ProgressLine::drop(const std::string& id) {
    if (works_.erase(id) > 0) showLive();
}

void ProgressLine::showLive() {
    if (!log_.isTerminal()) return;
    std::string text;
    for (const auto& [id, work] : works_) {
        text += text.empty() ? "" : "; ";
        text += work.kind + " " + work.name + " ";
        if (work.ownFigures) {
            text += std::to_string(work.percent) + "% (" + work.text + ")";
        } else {
            text += work.total > 0 ? std::to_string(percentOf(work.done, work.total)) + "% (" +
                                         amount(work.unit, work.done, work.total) + ")"
                                   : amount(work.unit, work.done, -1);
        }
    }
    // With no works left the text is empty and is still handed on, so it replaces the last one.
    log_.setLive(text);
}

}  // namespace host
