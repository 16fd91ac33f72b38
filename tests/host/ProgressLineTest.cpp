/*
 * Checks how progress reports turn into log lines. A work is begun under a key, advanced by
 * reports and ended; work that brings its own wording uses figures() and drop() instead. The tests
 * compare two results: the entries the log keeps, and the text printed, which differs on a
 * terminal. Each log gets a clock that stands still, so the time stamps are known in advance.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/EventLog.h"
#include "host/ProgressLine.h"

using host::EventLog;
using host::ProgressLine;

namespace {

// Joins kind and text with a space, so an entry reads as it is printed but without its time stamp.
std::vector<std::string> keptLines(const EventLog& log) {
    std::vector<std::string> lines;
    for (const EventLog::Entry& entry : log.entries()) lines.push_back(entry.kind + " " + entry.text);
    return lines;
}

// 80 KB in reports that fall as the network happens to deliver them.
std::vector<std::string> downloadIn(const std::vector<int64_t>& reports, std::string* printed = nullptr,
                                    bool terminal = false) {
    std::ostringstream out;
    EventLog log(out, [] { return 3.0; });
    log.setTerminal(terminal);
    ProgressLine progress(log);
    // The total is unknown (-1) at the start, as for a download whose size comes later; each
    // report then brings 81920, which is 80 times 1024.
    progress.begin("/w/course/base/1.zip", "download 1.zip", "bytes", -1);
    for (int64_t done : reports) progress.advance("/w/course/base/1.zip", done, 81920);
    progress.end("/w/course/base/1.zip", true, "");
    if (printed) *printed = out.str();
    return keptLines(log);
}

TEST(ProgressLineTest, ALogGetsALinePerQuarterWhateverTheReports) {
    // The lines carry the figures of the mark passed, not of the report. 30000 bytes are 36%, yet
    // the line says 25% and 20 KB; a single report of 81920 gives all three quarters. A repeated
    // report of 40960 adds nothing.
    const std::vector<std::string> expected = {
        "download 1.zip started",        "download 1.zip 25% (20 of 80 KB)", "download 1.zip 50% (40 of 80 KB)",
        "download 1.zip 75% (60 of 80 KB)", "download 1.zip done (80 KB)",
    };
    EXPECT_EQ(downloadIn({81920}), expected);
    EXPECT_EQ(downloadIn({1000, 2000, 30000, 50000, 70000, 81920}), expected);
    EXPECT_EQ(downloadIn({40960, 40960, 81920}), expected);
}

TEST(ProgressLineTest, ATerminalKeepsTheQuartersButShowsOneLiveLineRewrittenInPlace) {
    std::string printed;
    const std::vector<std::string> kept = downloadIn({30000, 81920}, &printed, true);
    // Start, three quarters and the end are kept as without a terminal, though the quarters are
    // not printed.
    EXPECT_EQ(kept.size(), 5u);
    EXPECT_EQ(printed.find("25% (20 of 80 KB)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("download 1.zip started\n[    3.000] download 1.zip 0 bytes"), std::string::npos)
        << printed;
    // A carriage return and the erase code clear the live line before it is drawn anew. Both
    // figures are rounded down: 30000 of 81920 is 36.6%, and 29.3 KB.
    EXPECT_NE(printed.find("\r\033[K[    3.000] download 1.zip 36% (29 of 80 KB)"), std::string::npos) << printed;
    // The live line is taken away before the line that ends the work, and not drawn again.
    EXPECT_NE(printed.find("\r\033[K[    3.000] download 1.zip done (80 KB)\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("done (80 KB)\n["), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\n');
}

TEST(ProgressLineTest, SmallWorkUnknownTotalsAndFailuresReadPlainly) {
    std::ostringstream out;
    EventLog log(out, [] { return 0.0; });
    ProgressLine progress(log);
    progress.begin("a", "download notice_1.png", "bytes", -1);
    progress.advance("a", 74, 74);  // under 64 KB: over at once, no quarters
    progress.end("a", true, "");
    progress.begin("b", "download big.bin", "bytes", -1);
    // Without a total there is no percentage, so this report leaves no line in the log.
    progress.advance("b", 500000, -1);
    progress.end("b", false, "timed out after 30 s");
    // The 64 KB limit concerns bytes only: 8 entries still get their quarters, at 2, 4 and 6.
    progress.begin("c", "unpack 1.zip", "entries", 8);
    progress.advance("c", 8, 8);
    progress.end("c", true, "");
    progress.advance("gone", 1, 2);  // a work never begun is not shown
    EXPECT_EQ(keptLines(log), (std::vector<std::string>{
                                  "download notice_1.png started", "download notice_1.png done (74 bytes)",
                                  "download big.bin started", "download big.bin failed (timed out after 30 s)",
                                  "unpack 1.zip started", "unpack 1.zip 25% (2 of 8 entries)",
                                  "unpack 1.zip 50% (4 of 8 entries)", "unpack 1.zip 75% (6 of 8 entries)",
                                  "unpack 1.zip done (8 entries)"}));
    // Each work has ended, and the report for "gone" must not have started one.
    EXPECT_FALSE(progress.busy());
}

}  // namespace

TEST(ProgressLineTest, WorkWithItsOwnFiguresKeepsALineAtEachQuarterAndAtBothEnds) {
    for (const bool terminal : {false, true}) {
        std::ostringstream out;
        EventLog log(out, [] { return 4.0; });
        log.setTerminal(terminal);
        ProgressLine progress(log);
        // 54 to 100 passes two marks at once.
        for (int percent : {0, 9, 18, 27, 27, 54, 100, 100}) {
            progress.figures("fw", "progress", "controller", percent, std::to_string(percent) + " figures");
        }
        // Takes the work away without a line of its own; the last entry kept is still the one for
        // 100%.
        progress.drop("fw");
        EXPECT_FALSE(progress.busy());
        const std::vector<std::string> expected = {
            "progress controller 0% (0 figures)",    "progress controller 27% (27 figures)",
            "progress controller 54% (54 figures)",  "progress controller 100% (100 figures)",
        };
        EXPECT_EQ(keptLines(log), expected) << terminal;
        const bool printedQuarter = out.str().find("] progress controller 54% (54 figures)\n") != std::string::npos;
        // On a terminal the quarter is kept but not printed as a line that ends in a newline.
        EXPECT_EQ(printedQuarter, !terminal) << out.str();
        if (terminal) {
            // 18% passes no mark, so it appears only in the live line.
            EXPECT_NE(out.str().find("\r\033[K[    4.000] progress controller 18% (18 figures)"), std::string::npos);
        }
    }
}
