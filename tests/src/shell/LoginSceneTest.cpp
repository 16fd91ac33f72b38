/*
 * Drives the login scene from its consent pop-up to the home scene, the exit dialog or an error
 * dialog, with a fake sign-in provider and a local server behind it. Most paths start with
 * login(), which runs the scene, and consent(), which clears the pop-up that otherwise holds back
 * the back key. A tap then signs in or enters as a visitor, and the outcome is read from the
 * director's scenes, the recorded dialogs and the stored user keys. Server replies arrive over
 * real time, so those tests wait on the main loop instead of stepping a fixed number of frames.
 */
#include "shell/LoginScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/media/WebView.h"
#include "shell/ExitDialog.h"
#include "shell/MainMenuScene.h"
#include "src/shell/ShellFixture.h"
#include "support/MainLoopWaiter.h"
#include "ui/WebProp.h"

using testsupport::MainLoopWaiter;

namespace {

class LoginSceneTest : public ShellFixture {
protected:
    LoginScene* login() {
        LoginScene* scene = LoginScene::build();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }
    // The consent pop-up agreed to and the region chooser it opens confirmed away.
    void consent() {
        // A failed ASSERT here returns from this helper only; the calling test runs on with the
        // pop-up still in place.
        auto* pop = find<WebProp>(WebProp::kName);
        ASSERT_NE(pop, nullptr);
        ASSERT_EQ(pop->getMode(), WebProp::kModeConsent);
        // The pop-up is taken off its parent directly, with no button tapped, and two frames let
        // the scene settle.
        pop->removeFromParent();
        frames.step(2);
    }
    // The event is dispatched synchronously, so a test can look at the dialogs right after the
    // call.
    static void backKey() {
        engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&press);
    }
    // The cast of a null next scene is null too, so this is false while no scene change is
    // pending. Once the change has happened the home scene is the running one and this is false
    // again, which is why waiting tests use homeShown().
    static bool homeIsNext() { return dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getNextScene()) != nullptr; }
    // Next or already running.
    static bool homeShown() { return homeIsNext() || dynamic_cast<MainMenuScene*>(runningScene()) != nullptr; }
    android::LoginHelper& provider() { return java()->loginHelper(); }
    // The user keys as stored.
    static std::vector<std::string> storedUser() {
        std::vector<std::string> out;
        // The defaults "-" and -9 tell a key that was never stored from one stored empty: upic
        // kept as an empty text reads back as "", not "-".
        for (const char* key : {"uid", "uuid", "uname", "upic"}) out.push_back(store()->getStringForKey(key, "-"));
        out.push_back(std::to_string(store()->getIntegerForKey("utype", -9)));
        return out;
    }
};

}  // namespace

TEST_F(LoginSceneTest, TheLanguageDecidesWhichHelpButtonsShow) {
    // Language 7 has no node of its own in the table and is expected to fall back to Node_ch, like
    // language 0.
    const std::pair<int, const char*> table[] = {{0, "Node_ch"}, {1, "Node_hk"}, {2, "Node_en"},
                                                 {3, "Node_ru"}, {4, "Node_sp"}, {7, "Node_ch"}};
    for (const auto& [language, shown] : table) {
        CommonManager::getInstance()->language = language;
        // The scene is only built, not run, so the nodes are searched in it directly.
        LoginScene* scene = LoginScene::build();
        ASSERT_NE(scene, nullptr);
        for (const char* node : {"Node_ch", "Node_hk", "Node_en", "Node_ru", "Node_sp"}) {
            // Checks all five nodes for each language, so a second set of buttons left visible
            // fails as well.
            EXPECT_EQ(find(node, scene)->isVisible(), std::string(node) == shown) << language << " " << node;
        }
    }
}

TEST_F(LoginSceneTest, HelpPagesFollowTheLanguageAndTheRegion) {
    AppSettings::getInstance()->setHelpWebBase(0, "https://help-a.example/");
    AppSettings::getInstance()->setHelpWebBase(1, "https://help-b.example/");
    struct Case {
        int language;
        int region;
        const char* button;
        std::string address;
    };
    // Region 0 takes the first base address, regions 1 and 2 the second. The language number
    // becomes a short code: 1 is hk, 2 is en, 4 is sp. So language 1 in region 2 opens the
    // agreement on the second base with hk.
    const Case cases[] = {
        {2, 0, "priBtn", "https://help-a.example/HelpCenter/zan_privacy_statement?language=en"},
        {4, 1, "userBtn", "https://help-b.example/HelpCenter/zan_user_agreement?language=sp"},
        {1, 2, "userBtn", "https://help-b.example/HelpCenter/zan_user_agreement?language=hk"},
    };
    for (const Case& c : cases) {
        restart(2048);
        CommonManager* common = CommonManager::getInstance();
        // Language and region have to be set before login(), since the consent pop-up's address
        // already depends on them.
        common->language = c.language;
        common->region = c.region;
        LoginScene* scene = login();
        auto* pop = find<WebProp>(WebProp::kName, scene);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->getWebView()->getURL(),
                  LoginScene::helpAddress(LoginScene::kPrivacyPath, c.language, c.region));
        consent();
        // The search is limited to the node of the current language, the one that is visible and
        // can be tapped.
        tap(find(c.button, find(LoginScene::languageNode(c.language), scene)));
        pop = find<WebProp>(WebProp::kName, scene);
        ASSERT_NE(pop, nullptr) << c.address;
        EXPECT_EQ(pop->getMode(), 0);
        EXPECT_EQ(pop->getWebView()->getURL(), c.address);
    }
    // The counts add up over the three cases, restarts included: one case taps the privacy button
    // and two tap the agreement button.
    EXPECT_EQ(analytics("recordCountEvent", "login_privacy_btn"), 1u);
    EXPECT_EQ(analytics("recordCountEvent", "login_agreement_btn"), 2u);
}

TEST_F(LoginSceneTest, AResultCodeDecidesWhatFollows) {
    struct Case {
        int code;
        bool home;
        const char* dialogKey;  // OK-only dialog, or null
    };
    // Code 0 goes home. Codes -1, 2 and 4 show the general login error and 3 the network error.
    // Codes 1 and 5 do neither, so the user stays on the login scene with no message.
    const Case cases[] = {{0, true, nullptr},          {-1, false, "LoginError"}, {2, false, "LoginError"},
                          {4, false, "LoginError"},    {3, false, "networkError"}, {1, false, nullptr},
                          {5, false, nullptr}};
    CommonManager* common = CommonManager::getInstance();
    for (const Case& c : cases) {
        restart(2048);
        dialogs.clear();
        LoginScene* scene = login();
        // The result handler is called directly, for success too, so neither provider nor server
        // takes part.
        scene->loginError(c.code);
        EXPECT_EQ(homeIsNext(), c.home) << c.code;
        if (c.dialogKey) {
            ASSERT_EQ(dialogs.size(), 1u) << c.code;
            EXPECT_EQ(dialogs[0].text, common->getStringByName(c.dialogKey));
            EXPECT_EQ(dialogs[0].name, "dialog");
            auto* dialog = scene->getChildByName<PopMenu>("dialog");
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(find("cancel", dialog)->isVisible()) << "OK only";
        } else {
            EXPECT_TRUE(dialogs.empty()) << c.code;
        }
    }
    for (const Case& c : cases) {
        EXPECT_GE(java()->dataTolstatHelper().count("recordCalculateEvent", "loginCode"), 1u) << c.code;
    }
}

TEST_F(LoginSceneTest, TheVisitorGoesHomeWithoutAKeySoundOrARequest) {
    startServer();
    LoginScene* scene = login();
    consent();
    tap(find("qq", scene));
    EXPECT_TRUE(homeIsNext());
    // The whole list of audio calls is searched, since other sounds may have played before or
    // after the tap.
    for (const auto& call : engine::SimpleAudioEngine::getInstance()->getCalls()) {
        EXPECT_NE(call.file, "res/music/app_anjian.mp3");
    }
    frames.step(2);
    EXPECT_TRUE(server_->requests().empty());
    // The default comes back, so entering as a visitor stored no uuid.
    EXPECT_EQ(store()->getStringForKey("uuid", "-"), "-");
    EXPECT_EQ(java()->dataTolstatHelper().count("recordCalculateEvent", "loginCode"), 1u);
}

TEST_F(LoginSceneTest, TheBackKeyWaitsForTheConsentAndForAnOpenExitDialog) {
    LoginScene* scene = login();
    // While the consent pop-up is up the key must do nothing, or the user could get to the exit
    // dialog past it.
    backKey();
    EXPECT_TRUE(dialogs.empty()) << "the consent pop-up is open";
    consent();
    backKey();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, CommonManager::getInstance()->getStringByName("app_exit_toast"));
    ASSERT_NE(scene->getChildByName(ExitDialog::kName), nullptr);
    backKey();
    EXPECT_EQ(dialogs.size(), 1u);
    tap(find("cancel", scene->getChildByName(ExitDialog::kName)));
    // The cancelled dialog gets two frames to leave, because the next key press is ignored while
    // one is open.
    frames.step(2);
    backKey();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(LoginSceneTest, SignInsAgainstTheServerEnterHomeOrKeepTheStoredUser) {
    struct Case {
        const char* what;
        std::function<void(sim::AppServer&)> arrange;
        bool home;
        const char* dialogKey;
        std::vector<std::string> stored;  // uid, uuid, uname, upic, utype
    };
    // The user stored before each sign-in. Failed sign-ins must leave all five values as they are.
    // The picture and type are the same in each expected row, so it is uid, uuid and uname that
    // show whose data was kept.
    const std::vector<std::string> before = {"42", "u-42", "Ann", "", "4"};
    const Case cases[] = {
        {"unknown", [](sim::AppServer& s) { s.removeAccount("10001"); }, false, "LoginError", before},
        {"refused", [](sim::AppServer& s) { s.setReply("LoginZan", "user_login", R"({"error":7,"info":null})"); },
         false, "LoginError", before},
        {"500", [](sim::AppServer& s) { s.setFault("LoginZan", "user_login", sim::ServerFault::withStatus(500)); },
         false, "LoginError", before},
        {"empty", [](sim::AppServer& s) { s.setFault("LoginZan", "user_login", sim::ServerFault::emptyBody()); },
         false, "LoginError", before},
        // A reply the reader cannot take reports success without a uuid: home, as a visitor would.
        {"not JSON", [](sim::AppServer& s) { s.setFault("LoginZan", "user_login", sim::ServerFault::notJson()); },
         true, nullptr, {"10001", "u-42", "orrin", "", "4"}},
        {"an account", [](sim::AppServer&) {}, true, nullptr, {"10001", "u-123", "orrin", "", "4"}},
    };
    for (const Case& c : cases) {
        restart(2048);
        dialogs.clear();
        store()->setStringForKey("uid", "42");
        store()->setStringForKey("uuid", "u-42");
        store()->setStringForKey("uname", "Ann");
        store()->setStringForKey("upic", "");
        store()->setIntegerForKey("utype", 4);
        startServer({{"10001", "u-123"}});
        // Runs after the server has its account and before the tap, so the first request already
        // meets the changed reply.
        c.arrange(*server_);
        LoginScene* scene = login();
        consent();
        tap(find("tol", scene));
        EXPECT_NE(find("loading"), nullptr) << c.what;
        // Ends on either outcome, so a case that goes the wrong way fails in the checks below
        // instead of running into the time limit.
        ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return homeShown() || !dialogs.empty(); })) << c.what;
        EXPECT_EQ(homeShown(), c.home) << c.what;
        if (c.dialogKey) {
            ASSERT_FALSE(dialogs.empty()) << c.what;
            EXPECT_EQ(dialogs.back().text, CommonManager::getInstance()->getStringByName(c.dialogKey)) << c.what;
        }
        EXPECT_EQ(find("loading"), nullptr) << c.what << ": the loading layer went with the result";
        EXPECT_EQ(storedUser(), c.stored) << c.what;
        server_->stop();
    }
}

TEST_F(LoginSceneTest, AnAnswerAfterTheSceneHasGoneIsDropped) {
    startServer({{"10001", "u-123"}});
    // The first sign-in is made to fail, which keeps the login scene up and lets the visitor
    // button be used afterwards.
    provider().settings().answer = android::LoginHelper::Answer::Error;
    LoginScene* scene = login();
    consent();
    tap(find("tol", scene));
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return !dialogs.empty(); }));
    tap(find("ok", scene->getChildByName("dialog")));
    // The visitor goes home; the provider then answers late, twice.
    tap(find("qq", scene));
    frames.step(2);
    ASSERT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
    dialogs.clear();
    provider().reportSuccess("10001", "orrin", "", 4);
    provider().reportSuccess("10001", "orrin", "", 4);
    // Two requests show that the late answers were still taken up; what must be dropped is their
    // result. The further 200 ms give the replies time to come back and do harm if they could.
    ASSERT_TRUE(MainLoopWaiter::waitUntil([&] { return server_->requests().size() >= 2; }));
    MainLoopWaiter::runFor(std::chrono::milliseconds(200));
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr) << "no second home";
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(find("loading"), nullptr);
}

TEST_F(LoginSceneTest, ALoginSceneWithoutItsLayoutIsRefused) {
    const std::string root = top_ + "bare/";
    std::filesystem::create_directories(root + "res/data");
    // The new root has an empty data folder and no layouts, so build() has nothing to load and
    // returns null.
    engine::FileUtils::getInstance()->setResourceRoot(root);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(LoginScene::build(), nullptr);
}

TEST_F(LoginSceneTest, ASignInWhoseHomeCannotBeBuiltKeepsTheLoginScene) {
    LoginScene* scene = login();
    // The login scene is already running from the full resources. The root then moves to a copy
    // that lacks just the main menu's layout, so only the step to home can fail.
    const std::string root = top_ + "no-home/";
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::filesystem::path(ORRIN_RES_DIR), root + "res", std::filesystem::copy_options::recursive);
    std::filesystem::remove(root + MainMenuScene::kLayout);
    engine::FileUtils::getInstance()->setResourceRoot(root);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // Code 0 normally leads home. With no home scene to switch to, the user must stay on the login
    // scene rather than face an empty screen.
    scene->loginError(0);
    frames.step(2);
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), nullptr);
}
