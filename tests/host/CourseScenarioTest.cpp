/*
 * Runs the course browser from start to finish by feeding scenario text to the host and searching
 * what it prints. The fixture sets up one app per test, and each run uses a new runner on that
 * same app, so a later run goes on from the screens the earlier one left open. The shared opening
 * script brings the menu to a known state before a test adds its own commands. A second,
 * parameterised fixture repeats a failing download with different faults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/HostApp.h"
#include "host/ScenarioRunner.h"

using host::HostApp;
using host::ScenarioRunner;

namespace {

// The course browser through the host, with the local server and its generated catalogue.
class CourseScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<HostApp>(HostApp::defaultOptions(), out);
        // A fatal failure here keeps the test body from running on an app that did not start.
        ASSERT_TRUE(app->setUp());
    }
    // Returns 0 when the whole scenario passed, and 1 in the failing runs tested below.
    int run(const std::string& text) { return ScenarioRunner(*app).runText(text); }
    // Searches everything printed since the app was made, so text from an earlier run in the same
    // test matches too.
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    // Declared before the app that writes to it, so it is destroyed after the app.
    std::ostringstream out;
    std::unique_ptr<HostApp> app;
};

// The menu opened on the generated catalogue, its guide seen.
const char* const kMenu =
    "store courseGuide true\n"
    "server catalogue 4\n"
    "wait 3.5\n"
    "app courseMenu\n"
    "until 5 tile 3 locked\n";

}  // namespace

TEST_F(CourseScenarioTest, TilesDownloadUnlockAndOpen) {
    // Tile 2 starts locked and is offered only once tile 1 is downloaded, so its state has to be
    // checked on both sides of the download.
    const std::string scenario = std::string(kMenu) +
                                 "expect tile 1 offered\n"
                                 "expect tile 2 locked\n"
                                 "course tile 1 down\n"
                                 "expect tile 1 downloading 100\n"
                                 "until 10 tile 1 downloaded\n"
                                 "expect tile 2 offered\n"
                                 "dump tiles\n"
                                 "course tile 1 open\n"
                                 "wait 0.1\n"
                                 "expect text desNode/name \"01 Robot Car\"\n"
                                 "tap startBtn\n"
                                 "store manualGuide true\n"
                                 "tap courseBuild\n"
                                 "dump paths\n"
                                 "tap @CourseManual/return\n"
                                 "tap return\n"
                                 "tap return\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("screen CourseMenu opened"));
    EXPECT_TRUE(printed("download courseItem1 started"));
    EXPECT_TRUE(printed("download courseItem1 done"));
    EXPECT_FALSE(printed("download 1.zip"));  // the package file's own reports are the task's
    // The three lines are matched as one block, which also fixes their order and shows that tile 3
    // stays locked after a single download.
    EXPECT_TRUE(printed("tile 1 \"01 Robot Car\" downloaded icon\ntile 2 \"02 Crane\" offered icon\n"
                        "tile 3 \"03 Puppy\" locked icon\n"));
    EXPECT_TRUE(printed("] screen CourseManual step 1/7\n"));
    EXPECT_TRUE(printed("screen CourseManual closed"));
    EXPECT_TRUE(printed("search paths: <writable>/course/base/1/ res course/base <writable>/\n"));
    EXPECT_TRUE(printed("screen CourseMenu closed"));
}

TEST_F(CourseScenarioTest, AHandbookEntryIsTappedByItsPlaceOnTheShownPage) {
    ASSERT_EQ(run(std::string(kMenu) + "tap list\ntap blocksBtn\nexpect node @CourseBookList\nbook entry 2\n"), 0)
        << out.str();
    EXPECT_TRUE(printed("book entry 2 at (")) << out.str();
    // Past the page's frames, and before the first.
    for (const char* n : {"99", "0"}) {
        EXPECT_EQ(run(std::string("book entry ") + n + "\n"), 1) << n;
        EXPECT_TRUE(printed(std::string(" entries, not ") + n + "\n")) << out.str();
    }
    // With both handbook screens closed there is no list to tap, so the run fails. The text
    // checked next shows that it failed for that reason.
    EXPECT_EQ(run("tap @CourseBookList/return\ntap @CourseBook/return\nbook entry 1\n"), 1);
    EXPECT_TRUE(printed("book entry: no handbook list is open"));
}

struct DownloadFault {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A scenario line that runs before the menu script, so the fault is in place when the download
    // begins.
    const char* setup;
    // What must follow the item's name in the output. "Truncated" gives only the start of it, so
    // the rest of that message is left open.
    const char* reason;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// DownloadFault. Without it a failing case would be shown as raw bytes.
void PrintTo(const DownloadFault& fault, std::ostream* out) { *out << fault.setup; }

class CourseDownloadFaultTest : public CourseScenarioTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(CourseDownloadFaultTest, FailedDownloadSaysWhyAndOffersTheDownloadAgain) {
    const DownloadFault& c = GetParam();
    // After the failure the tile must be on offer again, with no dialog open and no course folder
    // left behind.
    const std::string scenario = std::string(c.setup) + "\n" + kMenu +
                                 "course tile 1 down\n"
                                 "until 10 tile 1 offered\n"
                                 "expect no-dialog\n"
                                 "expect no-file course/base/1\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed(std::string("download courseItem1 ") + c.reason)) << out.str();
}

// Each in a process of its own, as every case is: the app starts once per process.
INSTANTIATE_TEST_SUITE_P(
    Faults, CourseDownloadFaultTest,
    ::testing::Values(DownloadFault{"Status", "server fault CourseDownload downloads status 500", "failed (status 500)"},
                      DownloadFault{"Foreign", "server package 1 foreign", "failed (entry \"2/x.txt\" outside 1/)"},
                      DownloadFault{"NotZip", "server package 1 not-zip", "failed (not a zip)"},
                      DownloadFault{"Truncated", "server fault CourseDownload downloads truncate 2000", "failed ("}),
    [](const ::testing::TestParamInfo<DownloadFault>& info) { return info.param.name; });
