#include <gtest/gtest.h>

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
#include "sim/server/AppServer.h"

using host::HostApp;
using host::ScenarioRunner;

namespace {

// The app itself, launched by the host as the phone would.
class WholeAppScenarioTest : public ::testing::Test {
protected:
    void start(bool peers) {
        HostApp::Options options = HostApp::defaultOptions();
        options.startServer = peers;
        options.plugRobot = peers;
        app = std::make_unique<HostApp>(options, out);
        ASSERT_TRUE(app->setUp());
    }

    int run(const std::string& text) { return ScenarioRunner(*app).runText(text); }
    bool printed(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    std::ostringstream out;
    std::unique_ptr<HostApp> app;
};

TEST_F(WholeAppScenarioTest, TheSplashMakesTheWorkFoldersThreeSecondsAfterLaunch) {
    start(false);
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
    EXPECT_TRUE(printed("[    0.000] host launch\n[    0.000] scene SplashScene\n"));
}

TEST_F(WholeAppScenarioTest, AScenarioWithoutLaunchIsLaunchedAfterItsStoreLines) {
    start(false);
    EXPECT_EQ(run("store phoneLanguage true\nstore language 3\nexpect scene SplashScene\n"), 0) << out.str();
    auto* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* picture = dynamic_cast<engine::Sprite*>(scene->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getResourceName().find("lbg_ru.png"), std::string::npos);
}

TEST_F(WholeAppScenarioTest, ALaunchAgainKeepsTheRenderViewAndRunsANewSplash) {
    start(false);
    EXPECT_EQ(run("launch\nframes 1\n"), 0);
    auto* director = engine::Director::getInstance();
    auto* view = director->getOpenGLView();
    auto* first = director->getRunningScene();
    EXPECT_EQ(run("launch\nframes 1\nexpect scene SplashScene\n"), 0) << out.str();
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_NE(director->getRunningScene(), first);
    EXPECT_TRUE(printed("host launch again"));
}

TEST_F(WholeAppScenarioTest, InTheBackgroundTheSplashWaits) {
    start(false);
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
    EXPECT_EQ(AppSettings::getInstance()->getApiBase(0), app->server()->baseUrl());
    EXPECT_EQ(run("launch\nrobot connect\nwait 1\nexpect event deviceConnected\n"), 0) << out.str();
    EXPECT_EQ(CommonManager::getInstance()->getBaseHttp(), app->server()->baseUrl());
}

TEST_F(WholeAppScenarioTest, StartUpAsksTheServerAtThreeSecondsAndLogsInAStoredUserAgain) {
    start(true);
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
    EXPECT_EQ(run("launch\nwait 3.5\nexpect request FirmZanUpdate_check_update\nexpect request NoticeZan_zan_notice\n"
                  "expect no-request LoginZan_user_login\n"),
              0)
        << out.str();
    EXPECT_EQ(run("expect request SnZan_record_sn\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the local server got no request SnZan_record_sn"));
}

TEST_F(WholeAppScenarioTest, RequestExpectationsNeedTheServer) {
    start(false);
    EXPECT_EQ(run("expect no-request NoticeZan_zan_notice\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the local server is not running"));
}

TEST_F(WholeAppScenarioTest, TheDemoScenarioPasses) {
    start(true);
    EXPECT_EQ(ScenarioRunner(*app).runFile(std::string(ORRIN_RES_DIR) + "/scenarios/demo.txt"), 0) << out.str();
    EXPECT_TRUE(printed("scene SplashScene"));
    EXPECT_TRUE(printed("] dialog "));
    EXPECT_TRUE(printed("host scenario finished"));
}

}  // namespace
