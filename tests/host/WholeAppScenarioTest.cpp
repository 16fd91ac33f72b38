/*
 * Runs the whole app inside the host, driving it with line-based scenario scripts and judging it
 * by the runner's exit code, the accumulated text trace and, in places, the live app objects. A
 * test first calls start, which builds and sets up a HostApp with or without its peers, and then
 * run or a ScenarioRunner of its own, which acts on that same app. App, server and robot state
 * carry over from one run to the next within a test, and so does the trace, since both the app and
 * the printed check share one string stream. Longer flows come from scenario files in the resource
 * folder, and the tests then search the trace for the lines those flows must leave.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "android/standins/SimRadio.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "host/HostApp.h"
#include "host/ScenarioRunner.h"
#include "sim/server/PngFiles.h"
#include "support/TempFolder.h"
#include "sim/server/AppServer.h"

using sim::PngFiles;

using host::HostApp;
using host::ScenarioRunner;

namespace {

// The app itself, launched by the host as the phone would.
class WholeAppScenarioTest : public ::testing::Test {
protected:
    // One flag switches both peers, the local server and the simulated robot, so a test has either
    // both or neither. Calling start again replaces the app but leaves the text already in the
    // stream.
    void start(bool peers, const std::string& shotsDir = ".") {
        HostApp::Options options = HostApp::defaultOptions();
        options.startServer = peers;
        options.plugRobot = peers;
        // The folder is kept in the fixture as well, because tests later read the pictures back
        // and delete the folder. They append bare file names to it, so the path passed in has to
        // end with a separator.
        options.shotsDir = shots = shotsDir;
        app = std::make_unique<HostApp>(options, out);
        // A fatal gtest assertion needs a function returning void and leaves only that function,
        // so on failure start returns to the test body rather than ending the test.
        ASSERT_TRUE(app->setUp());
    }

    // Every call builds a fresh runner over the same app. Line numbers in failure messages
    // therefore start at 1 again for each text, while scenes, connections and server records carry
    // on from the previous call.
    int run(const std::string& text) { return ScenarioRunner(*app).runText(text); }
    // Searches everything written since the stream was last cleared, so a match may come from an
    // earlier run in the same test. Tests that loop over cases empty the stream first for that
    // reason.
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    // The app is handed this stream, and members are destroyed in reverse order, so declaring it
    // before the app keeps it alive until the app is gone.
    std::ostringstream out;
    std::string shots;
    std::unique_ptr<HostApp> app;
};

TEST_F(WholeAppScenarioTest, TheSplashMakesTheWorkFoldersThreeSecondsAfterLaunch) {
    start(false);
    // The host steps 60 frames to the second, so 179 frames end one short of three seconds and
    // frame 180 lands on it. Checking on both sides of that single frame pins the moment exactly,
    // not just that the folders appear eventually.
    const std::string scenario =
        "launch\n"
        "expect scene SplashScene\n"
        "frames 179\n"
        "expect no-file course/courseIcon/\n"
        "expect scene SplashScene\n"
        "frames 1\n"
        "expect file course/courseIcon/\n"
        "expect file course/base/\n"
        "expect file notice/\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    // Both lines are matched as one string, which also fixes their order and allows no other
    // output between them.
    EXPECT_TRUE(printed("[    0.000] host launch\n[    0.000] scene SplashScene\n"));
}

TEST_F(WholeAppScenarioTest, AScenarioWithoutLaunchIsLaunchedAfterItsStoreLines) {
    start(false);
    // There is no launch line here: the store lines are applied first, and the first line that
    // needs a running app, the expectation, brings the launch about.
    EXPECT_EQ(run("store phoneLanguage true\nstore language 3\nexpect scene SplashScene\n"), 0) << out.str();
    auto* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The first child of the splash is its picture, and the picture depends on the stored
    // language. Finding the one for language 3 shows that the stored values were in place before
    // the splash was built.
    auto* picture = dynamic_cast<engine::Sprite*>(scene->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getResourceName().find("lbg_ru.png"), std::string::npos);
}

TEST_F(WholeAppScenarioTest, ALaunchAgainKeepsTheRenderViewAndRunsANewSplash) {
    start(false);
    EXPECT_EQ(run("launch\nframes 1\n"), 0);
    auto* director = engine::Director::getInstance();
    auto* view = director->getOpenGLView();
    // Kept only to compare addresses after the second launch. It must not be dereferenced then, as
    // the old scene may have been released.
    auto* first = director->getRunningScene();
    EXPECT_EQ(run("launch\nframes 1\nexpect scene SplashScene\n"), 0) << out.str();
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_NE(director->getRunningScene(), first);
    EXPECT_TRUE(printed("host launch again"));
}

TEST_F(WholeAppScenarioTest, InTheBackgroundTheSplashWaits) {
    start(false);
    // Only foreground time counts towards the three seconds: one before the pause and two after
    // it. If the five seconds in the background counted, six would have passed at the no-file
    // check and the folder would already be there.
    const std::string scenario =
        "launch\n"
        "wait 1\n"
        "background\n"
        "wait 5\n"
        "expect no-file notice/\n"
        "foreground\n"
        "wait 2\n"
        "expect file notice/\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
}

TEST_F(WholeAppScenarioTest, TheAppTalksToTheLocalServerAndTheSimulatedRobot) {
    start(true);
    ASSERT_NE(app->server(), nullptr);
    ASSERT_NE(app->robot(), nullptr);
    // Checked before any launch, so the settings already point at the local server once setUp has
    // finished. The check after the run then shows that the started app took over the same
    // address.
    EXPECT_EQ(AppSettings::getInstance()->getApiBase(0), app->server()->baseUrl());
    EXPECT_EQ(run("launch\nrobot connect\nwait 1\nexpect event deviceConnected\n"), 0) << out.str();
    EXPECT_EQ(CommonManager::getInstance()->getBaseHttp(), app->server()->baseUrl());
}

TEST_F(WholeAppScenarioTest, StartUpAsksTheServerAtThreeSecondsAndLogsInAStoredUserAgain) {
    start(true);
    // The stored uuid, uid and utype stand for a user from an earlier session, which is what makes
    // the login request go out beside the other two. The requests are sent on frame 180, but the
    // event and the picture depend on replies, hence the extra half second.
    const std::string scenario =
        "store uuid u-old\n"
        "store uid 42\n"
        "store utype 4\n"
        "launch\n"
        "expect analytics splash\n"
        "frames 179\n"
        "expect no-request FirmZanUpdate_check_update\n"
        "frames 1\n"
        "expect request FirmZanUpdate_check_update\n"
        "expect request NoticeZan_zan_notice\n"
        "expect request LoginZan_user_login\n"
        "wait 0.5\n"
        "expect event checkNotice\n"
        "expect file notice/notice_1.png\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
}

TEST_F(WholeAppScenarioTest, WithoutAStoredUserNoLoginIsSent) {
    start(true);
    // The wait passes the three-second mark, and the two requests that do go out prove it. Without
    // them, a missing login could simply mean that the check came too early.
    EXPECT_EQ(run("launch\nwait 3.5\nexpect request FirmZanUpdate_check_update\nexpect request NoticeZan_zan_notice\n"
                  "expect no-request LoginZan_user_login\n"),
              0)
        << out.str();
    EXPECT_EQ(run("expect request SnZan_record_sn\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the local server got no request SnZan_record_sn"));
}

TEST_F(WholeAppScenarioTest, RequestExpectationsNeedTheServer) {
    start(false);
    // A negative expectation would hold trivially with no server to record requests. The runner
    // fails it instead, so a scenario started without the peers cannot pass by accident.
    EXPECT_EQ(run("expect no-request NoticeZan_zan_notice\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the local server is not running"));
}

TEST_F(WholeAppScenarioTest, TheRobotIsConfiguredBeforeTheLaunch) {
    start(true);
    // After the type come the colour, the second colour and the version, and the last two may be
    // left out. All four robot lines are carried out before the app starts; the scene expectation
    // is what triggers the launch.
    const std::string scenario =
        "robot module 17091 3\n"
        "robot module 21030 5 2 1.2.0.4\n"
        "robot serial 20.12.3.5.0.9.8\n"
        "robot version 0.3.1.0\n"
        "expect scene SplashScene\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    const sim::SimController& robot = app->robot()->controller();
    // Fatal because the checks below index both modules.
    ASSERT_EQ(robot.modules().size(), 2u);
    EXPECT_EQ(robot.modules()[0].typeCode(), 17091);
    EXPECT_EQ(robot.modules()[1].typeCode(), 21030);
    // The scenario gives no identities, so the robot has to make up a different one for each
    // module.
    EXPECT_NE(robot.modules()[0].identity, robot.modules()[1].identity);
    EXPECT_EQ(robot.modules()[1].colour, 5);
    EXPECT_EQ(robot.modules()[1].colour2, 2);
    EXPECT_EQ(robot.modules()[1].version, (std::array<uint8_t, 4>{1, 2, 0, 4}));
    EXPECT_EQ(robot.serial(), (std::array<uint8_t, 7>{20, 12, 3, 5, 0, 9, 8}));
    EXPECT_EQ(robot.version(), (std::array<uint8_t, 4>{0, 3, 1, 0}));
    // The first module was given only a type and a colour, so this line also shows the defaults:
    // second colour 0 and version 1.0.0.0.
    const size_t note = out.str().find("note robot module 1: type 17091 identity 11 09 0A 00 00 00 01 colour 3/0 "
                                       "version 1.0.0.0\n");
    ASSERT_NE(note, std::string::npos) << out.str();
    // Position in the trace stands for order in time: the note has to come before the launch line.
    EXPECT_LT(note, out.str().find("host launch"));

    // The reference taken above is still valid because this run acts on the same app. Clearing
    // must empty the very list it refers to.
    EXPECT_EQ(run("robot modules clear\n"), 0);
    EXPECT_TRUE(robot.modules().empty());
}

TEST_F(WholeAppScenarioTest, FramesTheRobotReceivedAreDumpedOnTheHostClock) {
    start(true);
    // The app command takes the raw speed code, 150, while the expectation takes the decoded
    // value, 50. Expected bytes may be written in lower case although the dump prints them in
    // capitals.
    const std::string scenario =
        "launch\n"
        "robot connect\n"
        "wait 1\n"
        "app changeVoice 5\n"
        "app changeSpeed 2 150\n"
        "frames 1\n"
        // The controller steps only with the app's frames; the dump keeps to the host clock.
        "background\n"
        "wait 2\n"
        "app changeVoice 7\n"
        "foreground\n"
        "expect frame 50 02 0b 57 00 00 01 02 01 09 05\n"
        "expect speed 2 50\n"
        "dump frames\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("--- dump frames (line 13)\n"
                        "     1.000  50 02 0B 57 00 00 01 02 01 09 05  volume 5\n"
                        "     1.017  91 16  speed channel 2 value 50 (code 150)\n"
                        "     3.017  50 02 0B 55 00 00 01 02 01 09 07  volume 7\n"
                        "---\n"))
        << out.str();

    // A failed speed expectation lists the pairs that did arrive, so the cause can be read from
    // the trace alone.
    EXPECT_EQ(run("expect speed 2 51\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: the robot received no speed message channel 2 value 51 (received "
                        "channel/value: 2/50)\n"));
    // These are the first two bytes of a volume frame that did arrive, yet the expectation fails:
    // a frame has to match in full, not by its beginning. The count of 3 is the two volume frames
    // and the speed frame.
    EXPECT_EQ(run("expect frame 50 02\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 1: the robot received no frame 50 02 (3 frames received)\n"));
}

TEST_F(WholeAppScenarioTest, RobotFaultsActOnTheLink) {
    start(true);
    EXPECT_EQ(run("launch\nrobot fault inject 50 02\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 2: robot fault: inject: the robot's link is down\n")) << out.str();

    // The fault is armed only once the link is up, and the volume change is then the traffic that
    // trips it. The app has to notice the loss by itself within half a second.
    const std::string scenario =
        "robot connect\n"
        "wait 1\n"
        "robot fault drop-after 1\n"
        "app changeVoice 5\n"
        "wait 0.5\n"
        "expect event deviceDisconnected\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("note robot fault drop-after 1\n"));
}

TEST_F(WholeAppScenarioTest, AServerReplySetInTheScenarioReachesTheApp) {
    start(true);
    // The reply is set before the first line that needs the app, so it is already in place when
    // start-up asks for the notice. With a null info there is no picture to fetch and no event to
    // raise, though the request itself is still made.
    const std::string scenario =
        "server reply NoticeZan zan_notice {\"error\":0,\"info\":null}\n"
        "wait 3.5\n"
        "expect request NoticeZan_zan_notice\n"
        "expect no-request /notice/n1.png\n"
        "expect no-event checkNotice\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    // The size is that of the JSON text as written: 11 characters up to and including the comma,
    // and 12 after it.
    EXPECT_TRUE(printed("note server reply NoticeZan_zan_notice (23 bytes)\n"));
}

TEST_F(WholeAppScenarioTest, ServerFaultsShowInTheRequestDumpWithoutAuthCodes) {
    start(true);
    // The first fault is withdrawn by the clear line, so only the two that follow it apply. The
    // notice route answering 200 in the dump shows that nothing of the global 500 is left.
    const std::string scenario =
        "server fault all status 500\n"
        "server clear\n"
        "server fault FirmZanUpdate check_update status 503\n"
        "server file-fault /notice/n1.png status 404\n"
        "wait 3.5\n"
        "expect no-file notice/notice_1.png\n"
        "expect no-event checkNotice\n"
        "dump requests\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    // The time parameter agrees with the 3.000 stamp: it is three seconds past 1700000000, so the
    // app reads a clock that the host controls and the expected text stays the same from run to
    // run.
    EXPECT_TRUE(printed("\n[    3.000] POST / [FirmZanUpdate_check_update] sig=good -> 503 fault: status 503 | "
                        "con=FirmZanUpdate&act=check_update&time=1700000003&auth_code=***&customer_id=1"))
        << out.str();
    EXPECT_TRUE(printed("\n[    3.000] POST / [NoticeZan_zan_notice] sig=good -> 200 reply | "));
    // The request path has a double slash while the route in brackets has one, so the file fault
    // matches the tidied route.
    EXPECT_TRUE(printed("] GET //notice/n1.png [/notice/n1.png] sig=none -> 404 fault: status 404\n"));

    // Neither the auth codes nor the signing constant they are made with are printed.
    const std::string text = out.str();
    size_t codes = 0;
    // Visits every occurrence, moving on one character past each hit. Thirteen is the ten
    // characters of the parameter name with its equals sign plus the three stars.
    for (size_t at = text.find("auth_code="); at != std::string::npos; at = text.find("auth_code=", at + 1)) {
        EXPECT_EQ(text.compare(at, 13, "auth_code=***"), 0) << text.substr(at, 40);
        ++codes;
    }
    // The two codes belong to the update check and the notice request. The picture download
    // carries none, and without a stored user no login is sent. Counting them also keeps the loop
    // above from passing with nothing to look at.
    EXPECT_EQ(codes, 2u);
    // An empty text is found in any string at position 0, so the search below would mean nothing
    // without this check.
    ASSERT_FALSE(AppSettings::getInstance()->getSigningSuffix().empty());
    EXPECT_EQ(text.find(AppSettings::getInstance()->getSigningSuffix()), std::string::npos);
}

TEST_F(WholeAppScenarioTest, AGlobalServerFaultSparesTheRoutesExemptedFromIt) {
    start(true);
    // A fault of none on one route takes precedence over the fault set for all, so the notice is
    // answered while the update check is refused.
    EXPECT_EQ(run("server fault all refuse\nserver fault NoticeZan zan_notice none\nwait 3.5\ndump requests\n"), 0)
        << out.str();
    EXPECT_TRUE(printed("note server fault all: refuse\n"));
    // A refused request never gets an HTTP status, and the dump shows -1 in its place.
    EXPECT_TRUE(printed("POST / [FirmZanUpdate_check_update] sig=good -> -1 fault: refuse"));
    EXPECT_TRUE(printed("POST / [NoticeZan_zan_notice] sig=good -> 200 reply"));
}

TEST_F(WholeAppScenarioTest, TheDemoScenarioPasses) {
    start(true, testing_support::TempFolder::make("orrin-demo-shots"));
    EXPECT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/demo.txt"), 0) << out.str();
    EXPECT_TRUE(printed("scene SplashScene"));
    EXPECT_TRUE(printed("] dialog dialog: Notice / The robot is connected. Disconnect it? [OK, Cancel]\n"));
    // The disconnect dialog is the app's own, answered by a tap on its OK button.
    EXPECT_TRUE(printed("] note answered OK to dialog (tap ok at ("));
    EXPECT_TRUE(printed("] dialog: Notice / The robot is connected. Disconnect it? [OK, Cancel] closed\n"));
    EXPECT_TRUE(printed("host scenario finished"));
    // The pop-ups after start-up: the notice's page in the browser, the consent and the region
    // chooser, the drum, the tip GIF, the share target and the text entry.
    for (const char* line : {"] browser opened http://127.0.0.1:", "] event changeRegion\n",
                             "] widget picker row 3 \">=\" tag 2\n", "] widget gif tip: 3 frames, loop 2300 ms\n",
                             "] call sdk_utils/ShareSDKUtils.share(\"My robot\"", "] widget text entry done \"Anna\"\n",
                             "] editor ui_pro_color opened\n", "] param 1 FileNode_Color title \"\" tag -1 colour 7\n",
                             "] param 1 vacancy_input title \"80\" tag -1\n"}) {
        EXPECT_TRUE(printed(line)) << line;
    }
    // The motor of the colour chosen in the chooser, at the speed set on the slider.
    bool driven = false;
    // Each entry is a channel and value pair, and the channel is the module's colour number. One
    // match anywhere in the run is enough, since the robot also receives other speeds.
    for (const auto& speed : app->robotSpeeds()) driven = driven || speed == std::make_pair(7, 80);
    EXPECT_TRUE(driven);
    // One pick, of the first controller heard, over a stronger foreign device and a second one.
    EXPECT_TRUE(printed("] call cpp/BluetoothUtils.connect(\"C8:FD:19:4A:00:01\")\n")) << out.str();
    EXPECT_TRUE(printed("module 1: type 17091 serial 1709100000001 colour 5/0 version 1.0.0.0\n"));
    EXPECT_TRUE(printed("controller version 1.0.0.0 serial 2012030500097\n"));
    EXPECT_TRUE(printed("  module colour module 1 colour 3 second 0\n"));
    // Settings: the controller's update to its completion, the module's cut at block 10 and run
    // again; from the settings screen on, the link's own lost dialog never shows, through neither
    // an update's restart nor its loss.
    for (const char* line : {"] progress controller 100% (11 of 11 blocks, 2048 of 2048 bytes taken",
                             "] dialog dialog: Notice / Update complete! [OK]\n",
                             "] dialog dialog: Notice / The controller firmware is up to date. [OK, Cancel]\n",
                             "module 1 data: dropped after 20 of 40 bytes: the link went down",
                             "] dialog dialog: Notice / The update failed. Reconnect the robot and try again. [OK]\n",
                             "] progress module 1 100% (37 of 37 blocks, 1024 of 1024 bytes taken"}) {
        EXPECT_TRUE(printed(line)) << line;
    }
    const std::string trace = out.str();
    const size_t settings = trace.find("] analytics recordCountEvent set_btn\n");
    ASSERT_NE(settings, std::string::npos);
    // The search starts at the settings button's analytics line, because an earlier part of the
    // demo may show this dialog without breaking the rule. A search of the whole trace would be
    // too strict here.
    EXPECT_EQ(trace.find("] dialog dialog: Notice / The connection to the robot was lost.", settings), std::string::npos);
    // Its shots: the splash, the pop-ups, each connection screen, the editors, the share screens,
    // the dialog and the settings pages, the whole wide screen.
    for (const char* file : {"splash.png", "notice.png", "consent.png", "region.png", "picker.png", "tip.png", "share.png",
                             "text-entry.png", "guide.png", "scan.png", "connect.png", "devlist.png", "colour.png",
                             "dialog.png", "editor-colour.png", "editor-slider.png", "share-card.png",
                             "share-targets.png", "share-works.png", "share-editor.png", "settings.png",
                             "language-ru.png", "version.png", "faq.png", "module-failed.png"}) {
        // The size in the line is checked for every shot, so a picture of only part of the screen
        // would be noticed.
        EXPECT_TRUE(printed(std::string("] shot ") + file + " 2730x1536\n")) << file;
        PngFiles::Picture picture;
        // The trace only tells that a shot was reported; reading the file back shows that it
        // exists in the folder and decodes as a picture.
        EXPECT_TRUE(PngFiles::read(shots + file, picture)) << file;
    }
    std::filesystem::remove_all(shots);
}

TEST_F(WholeAppScenarioTest, TheShareScenarioFillsSavesAndSharesACard) {
    start(true, testing_support::TempFolder::make("orrin-share-shots"));
    EXPECT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/share.txt"), 0) << out.str();
    for (const char* line : {"] share card 1 editing\n", "] share card 1 saved\n", "] share works list\n",
                             "] share editor 1 saved\n", "] call sdk_utils/ShareSDKUtils.share(",
                             // The pickers as they open, settle and answer; the shares and how publishing went.
                             "] picker AgeChoice opened at 3\n", "] picker AgeChoice value 8\n",
                             "] picker AgeChoice result 8\n", "] picker SexChoice result 1\n",
                             "] picker TimeChoice result 1h 5min\n", "] share service on\n",
                             "] share target 1: 我用Pemra智能积木搭建完成了", "] share target 3 published as 1\n",
                             "] share target 4 publish failed (status 500)\n", "] share target 5 published as 2\n",
                             "] share target 2 published as 3\n", "#2 target 5: 我用Pemra",
                             "] note server shares delete 1: deleted share 1\n", "] screen CourseProgram opened"}) {
        // Published shares are numbered in order of success: target 3 gets 1, target 4 fails and
        // uses up no number, target 5 gets 2 and target 2 gets 3. The number in the delete line is
        // a share number, not a target.
        EXPECT_TRUE(printed(line)) << line;
    }
    for (const char* file : {"age.png", "date.png", "time.png", "photo-choice.png", "card-editing.png", "card-saved.png",
                             "share-chooser.png", "works.png", "editor.png"}) {
        PngFiles::Picture picture;
        EXPECT_TRUE(PngFiles::read(shots + file, picture)) << file;
    }
    std::filesystem::remove_all(shots);
}

TEST_F(WholeAppScenarioTest, TheFirmwareDrillsEachEndInTheUpdatesDialogAndTheLastSucceeds) {
    start(true);
    // Fatal, because the counts below describe a complete run and would only add noise after a
    // broken one.
    ASSERT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/firmware-drills.txt"), 0)
        << out.str();
    const std::string trace = out.str();
    // Counts occurrences in the copied trace. It captures that copy by reference, so the lambda
    // must not outlive it.
    auto count = [&trace](const std::string& line) {
        size_t n = 0;
        for (size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) ++n;
        return n;
    };
    // Only closing lines are counted. Opening lines read dialog dialog:, which this text does not
    // match, so each drill adds one and a dialog left open would lower the total.
    EXPECT_EQ(count("] dialog: Notice / The update failed. Reconnect the robot and try again. [OK] closed\n"), 35u)
        << trace;
    EXPECT_EQ(count("] dialog: Notice / The data transfer timed out. The update failed. [OK] closed\n"), 6u) << trace;
    // The trailing dashes end a dump, so the success has to be the last entry in it: the failed
    // attempts come first and the update still completes afterwards.
    EXPECT_TRUE(printed("] dialog: Notice / Update complete! [OK] closed\n---\n"));
    // The link's own dialog never shows, though the link went down ten times.
    EXPECT_FALSE(printed("The connection to the robot was lost."));
    for (const char* line : {"controller data: dropped after 20 of 200 bytes: the link went down",
                             "controller finish: 2048 bytes in 11 blocks (the image fails its check), status 1",
                             "controller data: block 5, 188 bytes (refused), status 1",
                             "controller finish: 2048 bytes in 11 blocks (refused), status 1",
                             "controller reset: ignored, no answer",
                             "] download main_2.1.0.bin failed"}) {
        // The block counts follow from the 188-byte block: ten blocks carry 1880 of the 2048 bytes
        // and an eleventh takes the remaining 168.
        EXPECT_TRUE(printed(line)) << line;
    }
}

TEST_F(WholeAppScenarioTest, ThePopUpsAndWidgetsOpenAsTheirCallersOpenThem) {
    start(true);
    const std::string scenario =
        "wait 3.5\n"
        "open notice\n"
        "wait 0.5\n"
        "tap icon\n"
        "expect browser notice/page1.html\n"
        "open web plain http://127.0.0.1:18084/HelpCenter/zan_user_agreement?language=en Terms\n"
        "expect text @WebProp/title Terms\n"
        "web fail\n"
        "frames 1\n"
        "expect dialog Network error\n"
        "answer ok\n"
        "tap return\n"
        "expect no-node WebPropLayer#2\n"
        "open keypad 3 4\n"
        "wait 1\n"
        "tap key1\ntap key2\ntap keyDot\ntap key5\ntap key6\ntap keyClose\n"
        "wait 0.4\n"
        "expect no-node MyDigitalEdit\n"
        "open picker once \"gyro X\" \"gyro Y\" \"gyro Z\"\n"
        "drag ui_proScrollSelector 0 80 1\n"
        "expect text hostParameter/Button_1 gyro X\n"
        "touch down 100 100\ntouch up 100 100\nwait 0.2\n"
        "show gif res/scenarios/tip.gif tip\n"
        "expect picture tip tip.gif_0\n"
        "show gif res/scenarios/demo.txt\n"
        "layer show loading 90001\n"
        "expect node loading\n"
        "layer show other 10001\n"
        "layer remove loading\n"
        "frames 1\n"
        "open share Title Text\n"
        "tap close\n"
        "open text-entry Name Bo\n"
        "tap done\n"
        "dump tree\n";
    // The run passes although a text file is refused as a GIF and layer type 10001 makes nothing.
    // Both leave a note in the trace and do not count as failures.
    EXPECT_EQ(run(scenario), 0) << out.str();
    for (const char* line : {
             "] browser opened http://127.0.0.1:", "] web load http://127.0.0.1:18084/HelpCenter/zan_user_agreement",
             "] web failed http://127.0.0.1:18084/", "] widget keypad begin\n", "] widget keypad text \"12.5\"\n",
             "] widget keypad return\n", "] widget keypad end\n", "] widget picker row 1 \"gyro X\" tag 0\n",
             "] widget gif tip: 3 frames, loop 2300 ms\n", "] widget gif res/scenarios/demo.txt refused\n",
             "] layer loading shown (type 90001)\n", "] note layer other: nothing made for type 10001\n",
             "] layer loading removed\n", "] widget text entry done \"Bo\"\n", "picture=\"" }) {
        // In the picker line rows count from 1 and tags from 0, so the first choice is row 1 with
        // tag 0.
        EXPECT_TRUE(printed(line)) << line;
    }
    // The fifth digit passes the limit of four: the text stays, the change is still told.
    const std::string trace = out.str();
    size_t told = 0;
    for (size_t at = trace.find("keypad text \"12.5\""); at != std::string::npos; at = trace.find("keypad text \"12.5\"", at + 1)) {
        ++told;
    }
    // One report comes from key 5, which completes the four characters, and one from key 6, which
    // is turned away.
    EXPECT_EQ(told, 2u);
    EXPECT_TRUE(printed("tip.gif_0\"")) << "dump tree prints the GIF frame's texture key";
}

TEST_F(WholeAppScenarioTest, WhenTheAppEndsItselfOnlyChecksAndDumpsRun) {
    start(false);
    // The cancel button appears only after the page has finished loading, so the script checks
    // that it is absent, finishes the page and then taps it. That tap is what ends the app.
    const std::string scenario =
        "launch\n"
        "open web consent http://127.0.0.1:18084/HelpCenter/zan_privacy_statement?language=en\n"
        "expect no-node cancel\n"
        "web finish\n"
        "tap cancel\n"
        "expect ended\n"
        "dump store\n"
        "wait 1\n";
    EXPECT_EQ(run(scenario), 1) << out.str();
    EXPECT_TRUE(printed("] host the app ended itself: no more frames\n"));
    EXPECT_TRUE(printed("--- dump store (line 7)"));
    EXPECT_TRUE(printed("FAIL line 8: wait: the app has ended\n"));
}

TEST_F(WholeAppScenarioTest, TheConnectDrillsPass) {
    start(true);
    EXPECT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/connect-drills.txt"), 0)
        << out.str();
    EXPECT_TRUE(printed("reported orrin-rc01&AA:00:00:00:00:01\n"));
    EXPECT_TRUE(printed("host scenario finished"));
}

TEST_F(WholeAppScenarioTest, TheTraceShowsTheAppsSideOfEveryRequest) {
    start(true);
    // The scenario passes in spite of both faults, because a request that goes wrong is only
    // traced. The lines below cover a refused request, an answered one and a failed download.
    EXPECT_EQ(run("server fault FirmZanUpdate check_update refuse\nserver file-fault /notice/n1.png status 404\n"
                  "wait 3.5\n"),
              0)
        << out.str();
    for (const char* line : {"] net POST FirmZanUpdate_check_update refused\n", "] net POST NoticeZan_zan_notice answered 200\n",
                             "] download notice_1.png started\n", "] download notice_1.png failed (status 404)\n"}) {
        EXPECT_TRUE(printed(line)) << line << out.str();
    }
}

TEST_F(WholeAppScenarioTest, WhileATransferIsInFlightFramesFollowTheWallClock) {
    // A reply a second late reaches the app about a second later on the clock too (never more),
    // as on a phone, where a clock racing ahead would see it within the frame it was sent in.
    start(true);
    // The first wait brings the clock to the moment the notice request is sent, and the second
    // leaves room for the stalled reply to arrive.
    EXPECT_EQ(run("server fault NoticeZan zan_notice stall 1000\nwait 3\nwait 1.5\n"), 0) << out.str();
    const size_t at = out.str().find("] net POST NoticeZan_zan_notice answered 200\n");
    ASSERT_NE(at, std::string::npos) << out.str();
    // Walks back from the matched text to the bracket that opens its line and parses the stamp
    // after it; strtod skips the padding blanks and stops at the closing bracket. The temporary
    // string lives until the end of the whole expression, so its pointer must not be kept beyond
    // it.
    const double time = std::strtod(out.str().c_str() + out.str().rfind('[', at) + 1, nullptr);
    EXPECT_GT(time, 3.3) << out.str();
    EXPECT_LE(time, 4.1) << out.str();
}

// The trace is what people paste into bug reports: a whole demo run with a signed-in user shows
// neither the signing suffix nor the user's personal fields.
TEST_F(WholeAppScenarioTest, AWholeDemoTraceKeepsTheSigningSuffixAndTheStoredUserOut) {
    // The picture's address is refused at once: nothing leaves the machine.
    const std::vector<std::string> personal = {"user-4242", "u-7f3a-91c2-secret", "AdaLovelace",
                                               "http://127.0.0.1:1/pics/ada-4242.png"};
    std::ifstream in(std::string(ORRIN_RES_DIR) + "/scenarios/demo.txt");
    std::string demo;
    // The demo is rewritten line by line for the chosen user. Lines are compared in full, so if
    // the sign-in or its expectations are reworded in demo.txt, the texts here have to change with
    // them.
    for (std::string line; std::getline(in, line);) {
        // The demo's accepted sign-in is this user's.
        if (line == "set login-uid 10001") {
            line = "set login-uid " + personal[0] + "\nset login-name " + personal[2] + "\nset login-picture " +
                   personal[3];
        }
        if (line == "expect store uuid u-123") line = "expect store uuid " + personal[1];
        if (line == "expect text name orrin") line = "expect text name " + personal[2];
        // Pictures add nothing to the trace.
        if (line.rfind("shot ", 0) == 0) continue;
        demo += line + "\n";
    }
    start(true, testing_support::TempFolder::make("orrin-trace-shots"));
    // The server must know this user before the run, since the sign-in in the rewritten demo is
    // made with this id and has to give back this uuid.
    app->server()->setAccount(personal[0], personal[1]);
    // The two dumps are added so that the stored values and the event list are searched as well,
    // not just the lines the demo prints by itself.
    EXPECT_EQ(run(demo + "dump store\ndump events\n"), 0) << out.str();    std::filesystem::remove_all(shots);
    // Shows that a login really was sent, so the fields are missing from a trace that had every
    // chance to contain them.
    EXPECT_TRUE(printed("request POST LoginZan_user_login"));
    const std::string trace = out.str();
    const std::string suffix = AppSettings::getInstance()->getSigningSuffix();
    ASSERT_FALSE(suffix.empty());
    EXPECT_EQ(trace.find(suffix), std::string::npos);
    for (const std::string& field : personal) {
        const size_t at = trace.find(field);
        // On failure the message shows up to 200 characters ahead of the leak and some after it,
        // which is enough to tell which trace line printed it.
        EXPECT_EQ(at, std::string::npos) << field << " in: " << trace.substr(at == std::string::npos ? 0 : (at > 200 ? at - 200 : 0), 300);
    }
}

}  // namespace

namespace {

// A program file on the programming screen, run against the connected robot with its modules
// listed: the motor block's speed reaches the module of its colour, the stop sends 0 on channel 0.
TEST_F(WholeAppScenarioTest, AProgramFileDrivesTheMotorOfItsColour) {
    start(true);
    // The load must leave the program stopped, so the speeds can come only from the run. The motor
    // is on colour 3, hence channel 3: 50 within half a second and 0 by two seconds. The four
    // frames after the stop give its closing message time to reach the robot.
    const std::string scenario =
        "robot module 17091 3\n"
        "robot module 21030 5 2\n"
        "launch\n"
        "wait 3.5\n"
        "robot connect\n"
        "wait 1\n"
        "expect event deviceConnected\n"
        "app listModules\n"
        "program load res/scenarios/programs/motor.json\n"
        "expect program stopped\n"
        "program run\n"
        "expect program running\n"
        "wait 0.5\n"
        "expect speed 3 50\n"
        "wait 1.5\n"
        "expect speed 3 0\n"
        "program stop\n"
        "expect program stopped\n"
        "frames 4\n"
        "expect speed 0 0\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    EXPECT_TRUE(printed("app listed 2 modules")) << out.str();
    EXPECT_TRUE(printed("program load res/scenarios/programs/motor.json: 3 blocks")) << out.str();
}

TEST_F(WholeAppScenarioTest, ListingModulesWaitsAsLongAsTheAppsOwnRetriesDo) {
    // Six module queries go unanswered: the seventh send, 2.2 s on, is answered within the ten sends
    // the app makes. Ten unanswered: the app gives the query up, and so does the host.
    struct Case {
        const char* fault;
        int exit;
        const char* printed;
    };
    for (const Case& c : {Case{"robot fault drop 6\n", 0, "note app listed 1 modules"},
                          Case{"robot fault drop 10\n", 1, "FAIL line 6: app listModules: module 1: no module reply"}}) {
        // Without this the second case would still find the text printed by the first.
        out.str("");
        // Ends the old app before the next is built. The assignment in start alone would construct
        // the new one while the old one still exists.
        app.reset();
        start(true);
        const std::string scenario = std::string("robot module 17091 3\nlaunch\nrobot connect\nwait 1\n") + c.fault +
                                     "app listModules\n";
        EXPECT_EQ(run(scenario), c.exit) << out.str();
        EXPECT_TRUE(printed(c.printed)) << out.str();
    }
}

TEST_F(WholeAppScenarioTest, AProgramThatCannotBeLoadedFails) {
    start(false);
    // Neither the server nor the robot is needed to fail here, and a missing file and one without
    // blocks share a single message.
    EXPECT_EQ(run("launch\nprogram load res/scenarios/programs/none.json\n"), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 2: program load: res/scenarios/programs/none.json cannot be read or holds no block"))
        << out.str();
}

}  // namespace

// The unnamed namespace is closed by now, but the fixture stays visible for the rest of this
// translation unit.
TEST_F(WholeAppScenarioTest, TheShellFromSignInToTheJoystickAndBackToTheLoginScene) {
    start(true);
    // Nobody is stored at first, so the consent and sign-in steps lead to the home scene. Finger 3
    // holds handle 2, which drives colour 7, and a move of -160 gives speed code 200; on release a
    // 0 goes out on channel 0. The account is removed before the logout, so repeating the same
    // sign-in steps has to end in the failure dialog instead of the home scene.
    const std::string scenario =
        "robot module 17091 3\n"
        "robot module 17091 7\n"
        "server account 55 u-55\n"
        "set login-uid 55\n"
        "store mainGuide true\n"
        "store joystickGuide true\n"
        "launch\n"
        "wait 3.5\n"
        "web finish\n"
        "tap ok\n"
        "tap return\n"
        "answer ok\n"
        "tap tol\n"
        "until 2 scene MainMenuScene\n"
        "expect store uuid u-55\n"
        "until 8 wheel joystick\n"
        "tap close\n"
        "wait 1.2\n"
        "wheel left\n"
        "expect wheel programming\n"
        "wheel right\n"
        "robot connect\n"
        "wait 0.5\n"
        "app listModules\n"
        "wheel open\n"
        "expect handles 2\n"
        "expect handle 2 7\n"
        "joystick press 2 3\n"
        "joystick move -160 3\n"
        "wait 0.5\n"
        "expect queue-at-most 1\n"
        "dump queue\n"
        "expect last-speed 7 200\n"
        "joystick release 3\n"
        "frames 6\n"
        "expect speed-code 7 200\n"
        "expect last-speed 0 0\n"
        "server account-remove 55\n"
        "app logout\n"
        "frames 2\n"
        "expect scene LoginScene\n"
        "expect store uuid \"\"\n"
        "web finish\n"
        "tap ok\n"
        "tap return\n"
        "answer ok\n"
        "tap tol\n"
        "until 2 dialog Sign-in failed\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    for (const char* line : {"] wheel intro ended\n", "] wheel on top: joystick\n", "] wheel on top: programming\n",
                             "] wheel opened: joystick\n", "] screen joystick opened\n", "] screen joystick closed\n",
                             "] note server account 55 removed\n", "  1. B9 48  speed channel 7 code 200\n"}) {
        // The last entry is taken from the queue dump made while the handle is held. Together with
        // the limit of one entry, it shows that a held handle does not pile up messages.
        EXPECT_TRUE(printed(line)) << line;
    }
}

TEST_F(WholeAppScenarioTest, ShellCommandsSayWhyTheyCannotAct) {
    start(true);
    // Each pair is a scenario and the reason its last line must give. In the finger case the final
    // number is the finger: 2 was never pressed, so it cannot move.
    const std::pair<const char*, const char*> cases[] = {
        {"launch\nwheel left\n", "wheel: the running scene is not the home scene"},
        {"launch\njoystick press 1\n", "joystick press: no joystick is open"},
        {"launch\njoystick move 40 2\n", "joystick move: finger 2 is not down"},
        {"store uuid u-123\nstore mainGuide true\nlaunch\nwait 3.2\nexpect wheel courses\n",
         "the wheel shows programming on top (still busy)"},
        {"launch\nexpect last-speed 3 60\n", "the newest speed code on channel 3 is none, not 60"},
    };
    for (const auto& [scenario, reason] : cases) {
        // Both the trace and the app are renewed for each case, so neither a reason nor any state
        // can carry over from the one before.
        out.str("");
        start(true);
        EXPECT_EQ(run(scenario), 1) << scenario;
        EXPECT_TRUE(printed(reason)) << scenario << out.str();
    }
}

TEST_F(WholeAppScenarioTest, ADownloadedCoursesManualFromItsBuildStage) {
    start(true);
    // With no launch line, the wait starts the app after the settings and the catalogue are in
    // place. The first visit to the manual lays a guide of four pages over it, so four taps on
    // next use it up and only then is the manual itself tapped, going straight to step 2.
    const std::string scenario =
        "store courseGuide true\n"
        "set phone-language en-US\n"
        "server catalogue 6\n"
        "wait 3.5\n"
        "app courseMenu\n"
        "until 5 tile 1 offered\n"
        "course tile 1 down\n"
        "until 5 tile 1 downloaded\n"
        "course tile 1 open\n"
        "wait 0.1\n"
        "tap startBtn\n"
        "tap courseBuild\n"
        "tap @ManualGuide/next\n"
        "tap @ManualGuide/next\n"
        "tap @ManualGuide/next\n"
        "tap @ManualGuide/next\n"
        "expect no-node @ManualGuide\n"
        "tap @CourseManual/s2\n"
        "wait 1.2\n"
        "expect part motor shown\n"
        "tap @CourseManual/next\n"
        "expect text @CourseProgram/title Robot Car\n";
    EXPECT_EQ(run(scenario), 0) << out.str();
    for (const char* line : {"] screen CourseManual opened\n", "] screen CourseManual step 1/7, guide page 1 of 4\n",
                             "] screen CourseManual step 1/7\n", "] screen CourseManual step 2/7\n",
                             "] screen CourseManual closed\n", "] analytics recordCalculateEvent course_manual 1\n"}) {
        // The guide and the manual are traced separately: while the guide is up the line also
        // carries its page, and once it has closed the same step is reported again without one.
        EXPECT_TRUE(printed(line)) << line << out.str();
    }
}

TEST_F(WholeAppScenarioTest, TheBuildDrillsPass) {
    start(true);
    EXPECT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/build-drills.txt"), 0)
        << out.str();
    // No steps; then "ghost", named by no item, neither moves nor stands, and "evil" is never made.
    for (const char* line : {"] screen CourseManual step 1/1\n", "] build step 2/4: moving none; standing ctrl; no part",
                             "] screen CourseManual step 5/5\n",
                             "] build step 5/4 (finished): moving none; standing ctrl, beam; no part"}) {
        // The manual counts one page more than the build has steps: a build of four ends on page 5
        // of 5, which the build line calls step 5/4 and finished, and a build with no steps still
        // shows page 1 of 1.
        EXPECT_TRUE(printed(line)) << line << out.str();
    }
}
