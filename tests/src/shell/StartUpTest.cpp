/*
 * Runs the splash scene against a local server and checks which scene the director moves to and
 * which requests the server saw. The tests that show the splash set up their conditions first
 * (stored uuid, stopped server, removed layout files), then step the frame clock, and then read
 * the next scene and the routes. One last test skips the splash and calls the scene choice
 * directly.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "shell/LoginScene.h"
#include "shell/MainMenu.h"
#include "shell/MainMenuScene.h"
#include "shell/SplashScene.h"
#include "src/shell/ShellFixture.h"

namespace {

// The start-up's choice of scene, with the local server answering its requests.
class StartUpTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startServer({{"10001", "u-123"}});
    }
    SplashScene* splash() {
        auto* scene = new SplashScene();
        EXPECT_TRUE(scene->init());
        scene->autorelease();
        runScene(scene);
        return scene;
    }
    // Settles first so that requests still under way are counted, then sorts, because the tests
    // care about which routes were called and not their order. Expected lists must therefore be
    // alphabetical.
    std::vector<std::string> routes() {
        settle();
        std::vector<std::string> out;
        for (const auto& r : server_->requests()) out.push_back(r.route);
        std::sort(out.begin(), out.end());
        return out;
    }
    // A resource root that lacks these files of the repository's (the rest copied).
    void withoutFiles(const std::set<std::string>& missing) {
        // Names in the set are relative to the directory that holds "res", so they must begin with
        // "res/". Files are removed from the copy, which leaves the repository's own resources
        // untouched.
        const std::filesystem::path repo = std::filesystem::path(ORRIN_RES_DIR).parent_path();
        const std::string root = top_ + "res-copy/";
        std::filesystem::create_directories(root);
        std::filesystem::copy(repo / "res", root + "res", std::filesystem::copy_options::recursive);
        for (const std::string& file : missing) std::filesystem::remove(root + file);
        engine::FileUtils::getInstance()->setResourceRoot(root);
        // Without the purge, a path already resolved under the former root could still be found.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    template <class T>
    static bool next() {
        auto* director = engine::Director::getInstance();
        // During a scene change the chosen scene is still the pending one, so that is looked at
        // first and the running scene is the fallback.
        return dynamic_cast<T*>(director->getNextScene() ? director->getNextScene() : director->getRunningScene());
    }
};

}  // namespace

TEST_F(StartUpTest, WithoutAStoredUserTheLoginSceneFollowsAndNoLoginIsSent) {
    splash();
    frames.stepSeconds(3.0f);
    EXPECT_TRUE(next<LoginScene>());
    EXPECT_EQ(routes(), (std::vector<std::string>{"FirmZanUpdate_check_update", "NoticeZan_zan_notice"}));
}

TEST_F(StartUpTest, AStoredUserGoesHomeAndRefreshesItsServerLogin) {
    store()->setStringForKey("uuid", "u-123");
    splash();
    frames.stepSeconds(3.0f);
    EXPECT_TRUE(next<MainMenuScene>());
    EXPECT_EQ(routes(), (std::vector<std::string>{"FirmZanUpdate_check_update", "LoginZan_user_login",
                                                  "NoticeZan_zan_notice"}));
}

TEST_F(StartUpTest, AServerThatIsDownStillLeadsHome) {
    store()->setStringForKey("uuid", "u-123");
    server_->stop();
    splash();
    frames.stepSeconds(3.0f);
    EXPECT_TRUE(next<MainMenuScene>());
}

TEST_F(StartUpTest, AHomeThatCannotBeBuiltGivesTheLoginSceneWithoutALogin) {
    store()->setStringForKey("uuid", "u-123");
    withoutFiles({MainMenu::kLayout});
    splash();
    frames.stepSeconds(3.0f);
    EXPECT_TRUE(next<LoginScene>());
    EXPECT_EQ(routes(), (std::vector<std::string>{"FirmZanUpdate_check_update", "NoticeZan_zan_notice"}));
}

TEST_F(StartUpTest, WithoutEitherSceneTheSplashStays) {
    store()->setStringForKey("uuid", "u-123");
    // The two constants differ in form: the login layout's path lacks the "res/" prefix that
    // removal needs.
    withoutFiles({MainMenuScene::kLayout, std::string("res/") + LoginScene::kLayout});
    SplashScene* shown = splash();
    frames.stepSeconds(3.5f);
    EXPECT_EQ(runningScene(), shown);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
}

TEST_F(StartUpTest, TheFirstSceneOfTheProcessIsRunAtOnce) {
    // With no running scene there is nothing to replace, so the choice must be running on return,
    // with no scene left pending.
    ASSERT_EQ(runningScene(), nullptr);
    SplashScene::gameInit(true);
    EXPECT_NE(dynamic_cast<LoginScene*>(runningScene()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
}
