/*
 * Walks through the settings screens of the whole app: firmware update, feedback form and user
 * information, against a local server and a simulated robot. One scenario string taps through the
 * screens, waits for dialogs and checks the app, the server's received forms and the robot's
 * state. Afterwards the tests search the printed log for details, such as block counts, that the
 * checks do not cover. The update tests depend on the robot link made in the set-up.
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

// The whole app with the local server and the simulated robot, launched, past the splash, the
// robot linked: a settings screen away from the firmware update.
class SettingsCommandsTest : public ::testing::Test {
protected:
    // The order matters: language and robot module are set before the launch, and the robot is
    // connected only after the app has had 3.5 s to start.
    void SetUp() override {
        HostApp::Options options = HostApp::defaultOptions();
        app = std::make_unique<HostApp>(options, out);
        ASSERT_TRUE(app->setUp());
        ASSERT_EQ(run("set phone-language en-US\nrobot module 17091 3\nlaunch\nwait 3.5\nrobot connect\nwait 0.5\n"), 0)
            << out.str();
    }
    // A new runner each time on the same app, so a second call continues from the screen and robot
    // state the first one left.
    int run(const std::string& text) { return ScenarioRunner(*app).runText(text); }
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    std::ostringstream out;
    std::unique_ptr<HostApp> app;
};

}  // namespace

// The 2048 bytes travel as 10 blocks of 188 bytes and a last one of 168. Blocks are numbered from
// 0, so the last of the 11 is block 10.
TEST_F(SettingsCommandsTest, AControllerUpdateTellsItsProgressAndItsVersions) {
    const std::string scenario =
        "app settings\n"
        "expect analytics set_btn\n"
        "tap upgradeSet\n"
        "tap firmware\n"
        "until 30 dialog Update complete\n"
        "expect progress 100\n"
        "expect robot-version controller 0.2.1.0\n"
        "expect firmware controller 2.1.0\n"
        "dump firmware\n"
        "robot firmware restart stay\n"
        "answer ok\n"
        "wait 2\n"
        "expect robot-version controller 0.2.1.0\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("] progress controller 0% (0 of 11 blocks, 0 of 2048 bytes taken")) << out.str();
    EXPECT_TRUE(printed("] progress controller 100% (11 of 11 blocks, 2048 of 2048 bytes taken")) << out.str();
    // The pieces went to the robot without a line each.
    EXPECT_FALSE(printed("writeDataToDeviceBySize")) << out.str();
    EXPECT_TRUE(printed("  controller data: block 10, 168 bytes, status 0\n")) << out.str();
    EXPECT_TRUE(printed("  controller reset: restarts, no answer\n")) << out.str();
    // Restarted, it stays away.
    EXPECT_EQ(run("expect event deviceDisconnected\n"), 0);
    // "restart stay" makes the controller stay off after its reset, so a new connection has to
    // fail. Its version can still be checked, since that is read from the simulator and not over
    // the link.
    EXPECT_NE(run("robot connect\n"), 0);
}

// The set-up stops short of the settings screens, so no update is shown, no module is listed and
// no form has been sent. Each check must fail and name the reason.
TEST_F(SettingsCommandsTest, ChecksThatDoNotHoldSayWhy) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"expect robot-version controller 9.9.9.9", "the robot's controller runs 0.2.0.0, expected 9.9.9.9"},
        {"expect robot-version 7 1.0.0.0", "the simulated controller has no module numbered 7"},
        {"expect robot-version motor 1.0.0.0", "TARGET is \"controller\" or a module's id"},
        {"expect firmware module 1.0.1", "the app lists no module"},
        {"expect progress 0", "no firmware update is shown"},
        {"expect form Support_getData type 2", "the local server got no request Support_getData"},
        {"robot firmware restart soon", "SECONDS must be a number of 0 or more or \"stay\""},
    };
    for (const auto& c : cases) {
        // Starts each case with empty output, so that a reason printed by an earlier case cannot
        // match.
        out.str("");
        EXPECT_EQ(run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_TRUE(printed(c.reason)) << c.line << "\n" << out.str();
    }
}

// The content typed with spaces has to come back from the form with the same spaces, not in the
// encoding used for sending.
TEST_F(SettingsCommandsTest, TheNewestFeedbackFormIsReadDecoded) {
    const std::string scenario =
        "app settings\n"
        "tap helpSet\n"
        "tap feedback\n"
        "tap CheckBox_3\n"
        "type TextField_1 The motor hums\n"
        "tap Button_3\n"
        "until 5 dialog Sent\n"
        "expect form Support_getData type 3\n"
        "expect form Support_getData content The motor hums\n"
        "expect form Support_getData contact_way 13012345678\n"
        "expect form Support_getData model 2\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    // Asking for a field the form does not have is a failure of its own, apart from a value that
    // differs.
    EXPECT_EQ(run("expect form Support_getData nothing x\n"), 1);
    EXPECT_TRUE(printed("has no field nothing"));
}

// The data fault starts at block 2 and refuses once: blocks 0 and 1 pass, block 2 ends the first
// update, and the second update gets through. The silent reset then leaves the controller running,
// so the link is still up after 2 s.
TEST_F(SettingsCommandsTest, AStepsOwnFaultReachesTheControllerFromItsBlock) {
    const std::string scenario =
        "robot fault on fw-data from 2\n"
        "robot fault on fw-data refuse 1\n"
        "robot fault on fw-reset silent\n"
        "app settings\n"
        "tap upgradeSet\n"
        "tap firmware\n"
        "until 10 dialog The update failed.\n"
        "answer ok\n"
        "tap firmware\n"
        "until 30 dialog Update complete\n"
        "wait 2\n"
        "expect link up\n"
        "dump firmware\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("  controller data: block 1, 188 bytes, status 0\n")) << out.str();
    EXPECT_TRUE(printed("  controller data: block 2, 188 bytes (refused), status 1\n")) << out.str();
    EXPECT_TRUE(printed("  controller data: block 2, 188 bytes, status 0\n")) << "refused once";
    EXPECT_TRUE(printed("  controller reset: ignored, no answer\n")) << out.str();
}

// Logging out from this page must lead back to the login scene, which is given two frames to take
// over.
TEST_F(SettingsCommandsTest, TheUserInfoOpensAsTheHomesUserButtonOpensIt) {
    const std::string scenario =
        "app userInfo\n"
        "expect analytics user_btn\n"
        "expect node userInfo\n"
        "expect text logout2 Delete account\n"
        "tap logout\n"
        "frames 2\n"
        "expect scene LoginScene\n";
    ASSERT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("] screen user info opened\n")) << out.str();
}
