#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace host {

class EventLog;

// Long work as people read it (downloads, unpacking, firmware transfers): a line when it starts,
// how far it has come, and a line when it ends, "done" or "failed (REASON)":
//   [    3.017] download 1.zip started
//   [    3.050] download 1.zip 25% (10 of 40 KB)
//   [    3.117] download 1.zip done (40 KB)
// How far it has come is kept as one line per quarter (25, 50 and 75 %), whatever the number of
// reports (downloads under 64 KB, over at once, have none). In a log those lines are printed; on a terminal one live line shows the exact figure
// instead and is rewritten in place. The work's label gives the line's kind and name: "download
// 1.zip" is kind "download", name "1.zip".
class ProgressLine {
public:
    explicit ProgressLine(EventLog& log) : log_(log) {}

    // `unit`: "bytes" (shown in KB from 10 KB on) or any count ("entries"); `total` -1 when not known.
    void begin(const std::string& id, const std::string& label, const std::string& unit, int64_t total);
    void advance(const std::string& id, int64_t done, int64_t total);
    void end(const std::string& id, bool ok, const std::string& reason);
    // Long work that tells its own figures (a firmware transfer): its percent and a text. A line
    // "KIND NAME PERCENT% (TEXT)" is kept as the percent first reaches 0, 25, 50, 75 and 100 (one
    // line for marks passed together); on a terminal the live line shows the newest figures.
    // Nothing is printed when it starts or goes.
    void figures(const std::string& id, const std::string& kind, const std::string& name, int percent,
                 const std::string& text);
    void drop(const std::string& id);
    bool busy() const { return !works_.empty(); }

    // "18 of 40 KB", "3 of 12 entries", "18 KB" without a total.
    static std::string amount(const std::string& unit, int64_t done, int64_t total);

private:
    struct Work {
        std::string kind;
        std::string name;
        std::string unit;
        int64_t done = 0;
        int64_t total = -1;
        int quarters = 0;  // quarter lines kept so far
        // Told by its own figures: the percent and the text shown after it.
        bool ownFigures = false;
        int percent = 0;
        std::string text;
        int marks = 0;  // of the lines at 0, 25, 50, 75 and 100 %, how many are kept
    };

    void showLive();

    EventLog& log_;
    std::map<std::string, Work> works_;
};

}  // namespace host
