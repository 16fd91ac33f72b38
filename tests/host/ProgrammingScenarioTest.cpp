/*
 * Runs the whole app from scenario text and judges it by the exit value and the printed log. The
 * fixture launches the app and connects the simulated robot, then each test runs more text against
 * that same app, so the lines build on the state the earlier ones left. A run gives 0 when its
 * lines pass; the failing ones here give 1. The log is never emptied within a test, so a search
 * also finds what earlier runs printed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/CommonManager.h"
#include "host/HostApp.h"
#include "host/ScenarioRunner.h"
#include "platform/LoginService.h"
#include "support/EngineReset.h"

using host::HostApp;
using host::ScenarioRunner;

namespace {

// The app on the phone's wide screen, with the local server and the simulated robot: a motor of
// colour 3, connected and listed.
class ProgrammingScenarioTest : public ::testing::Test {
protected:
    // The screen, the module and the stored setting come before the launch so that they already
    // stand when the app starts. The waits let the app's start and the connection finish. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        app = std::make_unique<HostApp>(HostApp::defaultOptions(), out);
        ASSERT_TRUE(app->setUp());
        ASSERT_EQ(run("set screen 2730x1536\n"
                      "robot module 17091 3\n"
                      "store isShowProGuide true\n"
                      "launch\n"
                      "wait 3.5\n"
                      "robot connect\n"
                      "wait 0.5\n"
                      "app listModules\n"),
                  0)
            << out.str();
    }

    // What the app keeps in its singletons goes with the run, as it goes with the process.
    void TearDown() override {
        // The app goes first, while the singletons it works with still exist; only then are the
        // engine and the two managers taken down.
        app.reset();
        testing_support::EngineReset::run();
        CommonManager::destroyInstance();
        LoginService::destroyInstance();
    }

    // A new runner for each text, so the line number in a FAIL message counts from 1 within that
    // text.
    int run(const std::string& text) { return ScenarioRunner(*app).runText(text); }
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    // Declared before app, which writes into it: members are destroyed in reverse order, so the
    // stream outlives the app.
    std::ostringstream out;
    std::unique_ptr<HostApp> app;
};

TEST_F(ProgrammingScenarioTest, AProgramIsSavedListedAndOpenedAgain) {
    // The block count goes from 1 to 0 and back to 1, and the text field reads "Spin" again. This
    // shows that the program came back from the archive and was not just left on the canvas.
    const std::string scenario =
        "programming open 0\n"
        "wait 0.4\n"
        "tap Node_menu/Button_2\n"
        "programming drag 1 1100 800\n"
        "expect blocks 1\n"
        "type TextField_1 Spin\n"
        "tap programmingMainLayer/title/Button_1_0\n"
        "answer ok\n"
        "expect archive Spin\n"
        "tap programmingMainLayer/title/Button_1_3\n"
        "answer cancel\n"
        "expect blocks 0\n"
        "expect no-archive My program\n"
        "tap programmingMainLayer/title/Button_1_1\n"
        "tap proArchiveNode/Button_1\n"
        "expect blocks 1\n"
        "expect text TextField_1 Spin\n"
        "dump canvas\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("screen programming shown\n")) << out.str();
    EXPECT_TRUE(printed("screen saved programs opened\n"));
    EXPECT_TRUE(printed("screen saved programs closed\n"));
    EXPECT_TRUE(printed("#1 kind 1 at ")) << out.str();
    EXPECT_TRUE(printed(" colour 3 vacancy_input \"50\""));

    // Shown, it cannot be opened again. A drag hides the palette, a tab shows it again; the drag
    // needs its block in the shown category.
    EXPECT_EQ(run("programming open 0\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: programming open: the programming screen is shown"));
    EXPECT_EQ(run("programming drag 15 1100 600\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: programming drag: the palette is hidden")) << out.str();
    EXPECT_EQ(run("tap Node_menu/Button_2\nprogramming drag 15 1100 600\nexpect blocks 2\n"), 0) << out.str();
    EXPECT_EQ(run("tap Node_menu/Button_2\nprogramming drag 2 1100 400\n"), 1);
    EXPECT_TRUE(printed("FAIL line 2: programming drag: the palette shows category 2, which has no block of kind 2"));
}

TEST_F(ProgrammingScenarioTest, ACourseTutorialFromTheServerIsSteppedToItsEnd) {
    // The drop moves the guide from step 2 straight to 4, as step 3 only sets the value 80. That
    // value is the speed expected while the program runs. Stopping it ends the guide, and one
    // frame has to pass before the speed reads 0.
    const std::string scenario =
        "app downloadCourse 1\n"
        "expect file course/base/1/pro_guide.json\n"
        "programming open 1\n"
        "until 1 guide 1\n"
        "tap Node_menu/Button_2\n"
        "expect guide 2\n"
        "programming drag 1 1100 800\n"
        "expect guide 4\n"
        "programming toggle\n"
        "expect guide 5\n"
        "expect program running\n"
        "wait 1\n"
        "expect speed 3 80\n"
        "programming toggle\n"
        "expect guide none\n"
        "expect program stopped\n"
        "frames 1\n"
        "expect speed 0 0\n"
        "tap programmingMainLayer/title/Button_1\n"
        "wait 0.4\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("download courseItem1 done"));
    EXPECT_TRUE(printed("screen tutorial opened\n"));
    EXPECT_TRUE(printed("guide step 1 type 0: tab 2\n"));
    EXPECT_TRUE(printed("guide step 2 type 1: drag\n"));
    // The value step follows the drop at once: both lines carry one time.
    const size_t value = out.str().find("guide step 3 type 4: value 80\n");
    // This local hides the fixture's run() for the rest of the test.
    const size_t run = out.str().find("guide step 4 type 2: run\n");
    // Both positions must be real before the subtraction below: with npos, substr would throw.
    ASSERT_NE(value, std::string::npos);
    ASSERT_NE(run, std::string::npos);
    // The 12 characters before a line's text are its time stamp, as in "[    3.000] ": two
    // brackets, nine characters of time and a space.
    EXPECT_EQ(out.str().substr(value - 12, 12), out.str().substr(run - 12, 12));
    EXPECT_TRUE(printed("guide step 6 type 1000: the end\n"));
    EXPECT_TRUE(printed("screen tutorial closed\n"));
    EXPECT_TRUE(printed("screen programming hidden\n"));
}

TEST_F(ProgrammingScenarioTest, TheChecksSayWhatTheyFound) {
    ASSERT_EQ(run("programming open 0\nwait 0.4\nexpect guide none\nexpect blocks 0\n"), 0) << out.str();
    // A failed check leaves the app usable, so the runs below go on with the same open screen.
    // Each message tells what was wrong, be it the state, the argument or a missing archive.
    EXPECT_EQ(run("expect guide 3\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: no tutorial is open"));
    EXPECT_EQ(run("expect guide next\n"), 1);
    EXPECT_TRUE(printed("is neither a step id nor none"));
    EXPECT_EQ(run("expect archive Nothing saved\n"), 1);
    EXPECT_TRUE(printed("no saved program is named \"Nothing saved\""));
    // The label must change on the screen that is already open, without opening it again.
    EXPECT_EQ(run("app changeLanguage 3\nexpect text Node_menu/Button_2/Text_1 Движение\n"), 0) << out.str();
    EXPECT_EQ(run("app animationCard 16\nexpect node ProgrammingAnimationLayer\n"), 0);
    EXPECT_TRUE(printed("screen animation card opened\n"));
}

}  // namespace
