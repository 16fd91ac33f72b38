/*
 * Drives the home screen with injected touches, back keys and custom events, then checks where the
 * wheel stands, which entry opens and what reaches the dialogs, analytics, music and Java side.
 * Tests about a resting home start from idleHome(), which steps frames until the scene is no
 * longer busy; tests about the intro and the swing take home() and step frames themselves. The
 * wheel's place is read twice, as the scene's position and as the menu's rotation of 120 degrees
 * per position. The dialog list, the analytics counts and the music log grow during a test, so
 * checks inside loops compare with a count taken just before the action.
 */
#include "shell/MainMenuScene.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "ble/BlueCommon.h"
#include "course/CourseMenu.h"
#include "course/CoursePlayVideo.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "shell/ExitDialog.h"
#include "shell/JoystickItem.h"
#include "shell/JoystickLayer.h"
#include "shell/MainGuide.h"
#include "settings/SettingLayer.h"
#include "settings/UserInfoLayer.h"
#include "shell/MainMenu.h"
#include "src/shell/ShellFixture.h"
#include "ui/NoticeDialog.h"

namespace {

class MainMenuSceneTest : public ShellFixture {
protected:
    // The flag goes into the store before the scene is built, so the scene finds it whenever it
    // looks. No frame is stepped here: the scene comes back still busy with its intro.
    MainMenuScene* home(bool guideSeen) {
        store()->setBoolForKey(MainGuide::kDoneKey, guideSeen);
        MainMenuScene* scene = MainMenuScene::build();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }
    // A home past its intro and its swing.
    MainMenuScene* idleHome() {
        MainMenuScene* scene = home(true);
        // At 64 frames a second this allows eight seconds. The bound turns a home that never comes
        // to rest into a failed check instead of an endless loop.
        for (int i = 0; i < 64 * 8 && scene->getBusy(); ++i) frames.step();
        EXPECT_FALSE(scene->getBusy());
        return scene;
    }
    // One notice is listed and the picture at index 0 is marked ready. This only fills the
    // manager; a home that already stands learns of it through checkNotice().
    static void readyNotice() {
        NoticeInfo notice;
        notice.imgFile = "notice/notice_1.png";
        CommonManager::getInstance()->setNoticeList({notice});
        CommonManager::getInstance()->setNoticeReady(0, true);
    }
    static void checkNotice() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("checkNotice");
    }
    // Walks the tree depth first and counts the root as well. Leaving the root out, or passing
    // null, means the running scene, so one must be running.
    static int count(const std::function<bool(engine::Node*)>& is, engine::Node* root = nullptr) {
        if (!root) root = runningScene();
        int n = is(root) ? 1 : 0;
        for (engine::Node* child : root->getChildren()) n += count(is, child);
        return n;
    }
    // The cast also accepts subclasses of T, so they are counted too.
    template <class T>
    static int countOf() {
        return count([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; });
    }
    // Sends the press and the release, so that the key counts as one full stroke whichever of the
    // two a listener acts on.
    static void backKey() {
        engine::EventKeyboard press(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&press);
        engine::EventKeyboard release(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&release);
    }
    // One finger from `from` by `delta`, in `steps` moves, then lifted.
    void drag(const engine::Vec2& from, const engine::Vec2& delta, int steps = 6) {
        touches.down(0, from);
        // Each move goes to a fraction of the whole way: 300 points in 6 steps gives 50, 100 and
        // so on up to 300. The cast matters, since i / steps in integers would be 0 until the last
        // step.
        for (int i = 1; i <= steps; ++i) touches.move(0, from + delta * (static_cast<float>(i) / steps));
        touches.up(0, from + delta);
    }
    // Closes whatever an entry opened, so the next gesture reaches the wheel again.
    void closeOpened() {
        // Looks only at direct children of the scene for the two names, and skips whatever is not
        // there, so it can run after gestures that opened nothing.
        for (const char* name : {"ProgrammingMainLayer", "dialog"}) {
            if (engine::Node* n = runningScene()->getChildByName(name)) n->removeFromParent();
        }
        if (CourseMenu* courses = findClass<CourseMenu>()) courses->removeFromParent();
        frames.step(16);
    }
};

}  // namespace

// Plays one list of gestures at two screen widths. restart() leaves the fixture's dialog list as
// it is, so the second width starts with the dialogs of the first still recorded.
TEST_F(MainMenuSceneTest, TheWheelTurnsOneStepPerDragAndTapsOpenTheEntryOnTop) {
    for (float screen : {2048.0f, 2730.0f}) {
        CommonManager::destroyInstance();
        restart(screen);
        MainMenuScene* scene = idleHome();
        MainMenu* menu = scene->getMenu();
        const float w = screen;
        const engine::Vec2 middle(w / 2, 768);
        ASSERT_EQ(scene->getPosition(), 1);
        EXPECT_FLOAT_EQ(menu->getRotation(), 120.0f);

        struct Gesture {
            const char* what;
            engine::Vec2 from;
            engine::Vec2 delta;
            int position;   // where the wheel stands afterwards
            int opened;     // the entry opened, -1 none
        };
        // The rows run in order on the same wheel, so each starts where the one before left it;
        // moving or dropping a row shifts the expected positions after it. A turn needs more than
        // 50 points and is one step however long the drag: 300 left moves 1 to 0. A drag of 50 is
        // too short to turn and too long to be a tap. The tap rectangle spans 0.2 to 0.8 of the
        // width and 0.15 to 0.75 of the height, edges included, which at 2048 wide is x from 409.6
        // to 1638.4 and y from 230.4 to 1152.
        const Gesture gestures[] = {
            {"50 right stays", middle, {50, 0}, 1, -1},
            {"51 right turns", middle, {51, 0}, 2, -1},
            {"50 left stays", middle, {-50, 0}, 2, -1},
            {"51 left turns", middle, {-51, 0}, 1, -1},
            {"a drag of 20 or less is a tap", {0.5f * w, 0.5f * 1536}, {0, 20}, 1, MainMenu::kJoystick},
            {"tap on the lower left edge", {0.2f * w, 0.15f * 1536}, {0, 0}, 1, MainMenu::kJoystick},
            {"tap on the upper right edge", {0.8f * w, 0.75f * 1536}, {0, 0}, 1, MainMenu::kJoystick},
            {"tap left of the rectangle", {0.2f * w - 1, 0.5f * 1536}, {0, 0}, 1, -1},
            {"tap above the rectangle", {0.5f * w, 0.75f * 1536 + 1}, {0, 0}, 1, -1},
            {"to 0", middle, {-300, 0}, 0, -1},
            {"tap at 0", middle, {0, 0}, 0, MainMenu::kProgramming},
            {"to -1", middle, {-300, 0}, -1, -1},
            {"tap at -1", middle, {0, 0}, -1, MainMenu::kCourses},
            {"to -2", middle, {-300, 0}, -2, -1},
            {"tap at -2", middle, {0, 0}, -2, MainMenu::kJoystick},
        };
        for (const Gesture& g : gestures) {
            // Both counts are taken before the gesture, so a row is judged only by what it adds
            // itself.
            const int openedBefore = menu->getOpenedCount();
            const size_t dialogsBefore = dialogs.size();
            drag(g.from, g.delta);
            // A quarter of a second, in which the wheel comes to rest on its step.
            frames.step(16);
            EXPECT_EQ(scene->getPosition(), g.position) << g.what << " at " << screen;
            // The rotation is not wrapped into one full turn: position -2 stands at -240 degrees,
            // although the same entry is on top as at position 1.
            EXPECT_NEAR(menu->getRotation(), 120.0f * static_cast<float>(g.position), 1e-3) << g.what;
            EXPECT_EQ(MainMenu::entryAt(scene->getPosition()), MainMenu::entryAt(g.position));
            // The joystick entry is judged by its prompt and not by the opened count. The size is
            // asserted first because back() on an empty list is undefined.
            if (g.opened == MainMenu::kJoystick) {
                // No robot: the joystick entry asks to connect one.
                ASSERT_GT(dialogs.size(), dialogsBefore) << g.what;
                EXPECT_EQ(dialogs.back().text, CommonManager::getInstance()->getStringByName("ble_disconnect"));
            } else if (g.opened >= 0) {
                EXPECT_EQ(menu->getOpenedCount(), openedBefore + 1) << g.what;
                EXPECT_EQ(menu->getLastOpened(), g.opened) << g.what;
            } else {
                EXPECT_EQ(menu->getOpenedCount(), openedBefore) << g.what;
                EXPECT_EQ(dialogs.size(), dialogsBefore) << g.what;
            }
            closeOpened();
        }
        EXPECT_EQ(countOf<CourseMenu>(), 0);
    }
}

// The wheel follows the finger by angle, but the release decides by the distance between the first
// and the last point. Here the finger goes through 300 degrees, two and a half steps, and the
// wheel must still end just one step on.
TEST_F(MainMenuSceneTest, ADragAroundThePivotStillTurnsTheWheelOneStep) {
    MainMenuScene* scene = idleHome();
    MainMenu* menu = scene->getMenu();
    const engine::Vec2 pivot = menu->getPosition();
    // From 150 degrees anticlockwise of straight up, clockwise through the top to 150 clockwise:
    // 300 degrees, ending 600 points right of the start.
    const float radius = 600.0f;
    // Degrees count clockwise from straight up, hence sine for x and cosine for y. at(-150) is
    // about (-300, -520) from the pivot and at(150) about (300, -520), so the net drag is 600 to
    // the right and nothing in height.
    const auto at = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return pivot + engine::Vec2(radius * std::sin(a), radius * std::cos(a));
    };
    touches.down(0, at(-150));
    float turned = 0.0f;
    // Sixty moves of 5 degrees each. The turn is read while the finger is still down, because the
    // release snaps the rotation to a step.
    for (int d = -145; d <= 150; d += 5) {
        touches.move(0, at(static_cast<float>(d)));
        turned = menu->getRotation() - 120.0f;
    }
    // 300 * 3.14159265 / 3.14 is about 300.15 degrees; the margin of one degree leaves room for
    // rounding added up over the moves.
    EXPECT_NEAR(turned, 300.0f * 3.14159265f / 3.14f, 1.0f) << "angles by the rule's 3.14";
    touches.up(0, at(150));
    frames.step(16);
    // At the release the wheel stood near 420 degrees. It goes back to 240, one step from the 120
    // it started at, and not to the step nearest the finger.
    EXPECT_EQ(scene->getPosition(), 2);
    EXPECT_NEAR(menu->getRotation(), 240.0f, 1e-3);
}

// A touch is judged by the moment it goes down: one that begins while the scene is busy stays
// without effect even if the scene is idle when it lifts.
TEST_F(MainMenuSceneTest, TouchesWhileBusyDoNothingToTheirEnd) {
    MainMenuScene* scene = home(true);
    MainMenu* menu = scene->getMenu();
    const engine::Vec2 middle(1024, 768);
    // During the intro.
    drag(middle, {300, 0});
    EXPECT_EQ(menu->getOpenedCount(), 0);
    // A finger down during the swing and lifted after it: no snap to a stale place, no entry.
    for (int i = 0; i < 64 * 5 && !(menu->getRotation() > 150.0f); ++i) frames.step();
    ASSERT_TRUE(scene->getBusy());
    touches.down(0, middle);
    for (int i = 0; i < 64 * 3 && scene->getBusy(); ++i) frames.step();
    ASSERT_FALSE(scene->getBusy());
    // Five points is within the tap distance, so a touch that counted would have opened the
    // joystick prompt here.
    touches.move(0, middle + engine::Vec2(5, 0));
    touches.up(0, middle + engine::Vec2(5, 0));
    frames.step(16);
    EXPECT_EQ(menu->getOpenedCount(), 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FLOAT_EQ(menu->getRotation(), 120.0f);
    // The next touch counts.
    touches.tap(middle);
    // The wheel rests at 1, the joystick entry, and no robot is connected, so the prompt shows
    // that this tap was taken. It is there at once, without a frame being stepped.
    EXPECT_EQ(dialogs.size(), 1u);
}

// Two starts in one test. With the guide unseen, the home is idle after 3.6 seconds and shows the
// guide; with it seen, the home is still swinging at that time and the notice waits for the end of
// the swing.
TEST_F(MainMenuSceneTest, TheFirstRunShowsTheGuideAndLaterRunsSwingThenPopTheNoticeUp) {
    readyNotice();
    MainMenuScene* scene = home(false);
    EXPECT_TRUE(scene->getNoticeButton()->isVisible());
    frames.stepSeconds(3.6f);
    EXPECT_FALSE(scene->getBusy());
    EXPECT_EQ(countOf<MainGuide>(), 1);
    checkNotice();
    EXPECT_EQ(countOf<NoticeDialog>(), 0) << "no pop-up before the guide was seen once";

    restart();
    // A new manager knows of no notice, so one has to be made ready again before the second home
    // is built.
    CommonManager::destroyInstance();
    readyNotice();
    scene = home(true);
    frames.stepSeconds(3.6f);
    ASSERT_TRUE(scene->getBusy()) << "swinging";
    checkNotice();
    EXPECT_EQ(countOf<NoticeDialog>(), 0) << "not while busy";
    // Now 6.2 seconds in. The request made during the swing opened nothing by itself, and the end
    // of the swing brings exactly one pop-up.
    frames.stepSeconds(2.6f);
    EXPECT_FALSE(scene->getBusy());
    EXPECT_EQ(countOf<NoticeDialog>(), 1) << "the swing's end";
    // Each event on an idle home adds another pop-up, even with one already open: one from the
    // swing and two from here make three.
    checkNotice();
    checkNotice();
    EXPECT_EQ(countOf<NoticeDialog>(), 3) << "one per picture ready";
    EXPECT_EQ(countOf<MainGuide>(), 0);
}

// The button follows the event at once, even while the home is still in its intro. Only the pop-up
// has to wait for an idle home.
TEST_F(MainMenuSceneTest, WithoutANoticeTheButtonHides) {
    MainMenuScene* scene = home(true);
    EXPECT_FALSE(scene->getNoticeButton()->isVisible());
    readyNotice();
    checkNotice();
    EXPECT_TRUE(scene->getNoticeButton()->isVisible());
}

// Three names keep the back key from asking to exit; the course menu and a bare home do not.
TEST_F(MainMenuSceneTest, TheBackKeyRuleDecidesForEveryLayerOpenedOverTheHome) {
    MainMenuScene* scene = idleHome();
    struct Case {
        const char* name;  // a node of that name open somewhere under the scene
        bool asks;         // the exit dialog opens
    };
    const Case cases[] = {{"WebPropLayer", false}, {"BlueConnet", false}, {"firmwareUpdate", false},
                          {"courseMenuLayer", true}, {nullptr, true}};
    for (const Case& c : cases) {
        // The named node sits one level below the scene's own child, so the rule has to search the
        // whole tree to find it.
        engine::Node* holder = engine::Node::create();
        scene->addChild(holder);
        if (c.name) {
            engine::Node* open = engine::Node::create();
            open->setName(c.name);
            holder->addChild(open);
        }
        const size_t before = dialogs.size();
        backKey();
        EXPECT_EQ(dialogs.size() > before, c.asks) << (c.name ? c.name : "nothing");
        if (c.asks) {
            EXPECT_NE(scene->getChildByName(ExitDialog::kName), nullptr);
            // The second press must neither stack another dialog nor add to the exit count checked
            // after the loop.
            backKey();
            EXPECT_EQ(dialogs.size(), before + 1) << "the dialog is open: nothing more";
            // Cancelling takes the dialog away again. Left open, it would swallow the back key of
            // the next case.
            tap(find("cancel", scene->getChildByName(ExitDialog::kName)));
            frames.step(2);
            EXPECT_EQ(scene->getChildByName(ExitDialog::kName), nullptr);
        }
        holder->removeFromParent();
    }
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    // One for each of the two cases that asked. Presses held back by a layer or by the open dialog
    // are not counted.
    EXPECT_EQ(analytics("recordCountEvent", "exit_btn"), 2u);

    // The video page is closed by its own exit instead (through its player).
    CoursePlayVideo* video = CoursePlayVideo::create(1, CourseInfoMap());
    scene->addChild(video);
    backKey();
    EXPECT_EQ(find(CoursePlayVideo::kName, scene), nullptr);
    EXPECT_EQ(scene->getChildByName(ExitDialog::kName), nullptr);

    // With the video gone the same key asks again, and only the ok button requests the end of the
    // program.
    backKey();
    tap(find("ok", scene->getChildByName(ExitDialog::kName)));
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

// Bluetooth, location, permission and robot are checked in that order, and the first one missing
// ends the check.
TEST_F(MainMenuSceneTest, TheJoystickEntryChecksThePhoneThenTheRobotInOrder) {
    struct Case {
        const char* what;
        bool bluetooth, location, permission, robot;
        const char* javaCall;  // the remedy asked of the Java side, or null
        bool prompt;           // the "ble_disconnect" dialog
        bool joystick;
    };
    // In each row everything after the first missing condition is missing too. Bluetooth off, for
    // instance, comes with location and permission off, and still only enableBluetooth may be
    // called.
    const Case cases[] = {
        {"Bluetooth off", false, false, false, false, "enableBluetooth", false, false},
        {"location off", true, false, false, false, "openGPS", false, false},
        {"no permission", true, true, false, false, "requestLocationPermission", false, false},
        {"no robot", true, true, true, false, nullptr, true, false},
        {"connected", true, true, true, true, nullptr, false, true},
    };
    store()->setBoolForKey("joystickGuide", true);
    MainMenuScene* scene = idleHome();
    MainMenu* menu = scene->getMenu();
    auto& bluetooth = java()->bluetoothUtils().settings();
    bluetooth.grantsRequests = false;
    for (const Case& c : cases) {
        bluetooth.bluetoothOn = c.bluetooth;
        bluetooth.locationOn = c.location;
        bluetooth.permissionGiven = c.permission;
        // Only the last row connects. Nothing in the loop disconnects again, so a row without a
        // robot placed after it would find one.
        if (c.robot) connectRobot({motor(1, 3)});
        // Cleared after the connection is made, so that only calls caused by the tap are counted.
        java()->registry().clearCalls();
        // The music log runs on through all rows and the row before ends in "stop". Starting a
        // track here makes the last entry depend on this row's tap.
        engine::SimpleAudioEngine::getInstance()->playBackgroundMusic("res/music/app_bgm.mp3", true);
        const size_t before = dialogs.size();
        // Position -2 is the joystick entry again, as entries repeat every three positions. The
        // direct call also gets past a prompt left open by an earlier row.
        menu->onClickByIndex(-2);
        frames.step(2);
        for (const char* remedy : {"enableBluetooth", "openGPS", "requestLocationPermission"}) {
            // Compared as std::string, because two char pointers would be compared by address. The
            // null check comes first, as a string must not be built from null.
            EXPECT_EQ(java()->registry().countCalls("BluetoothUtils", remedy), c.javaCall && std::string(remedy) == c.javaCall ? 1u : 0u)
                << c.what << " " << remedy;
        }
        EXPECT_EQ(dialogs.size() > before, c.prompt) << c.what;
        EXPECT_EQ(countOf<JoystickLayer>(), c.joystick ? 1 : 0) << c.what;
        // The home music stopped at the tap and came back only as the joystick's own.
        EXPECT_EQ(musicPlayed().back(), c.joystick ? "res/music/app_caozuo.mp3" : "stop") << c.what;
    }
    // One per row: the tap is counted before the checks can turn it away.
    EXPECT_EQ(analytics("recordCountEvent", "operate_btn"), 5u);
}

// Cancel comes first, so the missing "BlueCommon" node is checked before the ok round adds it.
TEST_F(MainMenuSceneTest, TheConnectPromptOpensTheConnectionScreensOnOk) {
    MainMenuScene* scene = idleHome();
    for (bool ok : {false, true}) {
        scene->getMenu()->onClickByIndex(1);
        tap(find(ok ? "ok" : "cancel", scene->getChildByName("dialog")));
        frames.step(2);
        engine::Node* host = scene->getChildByName("BlueCommon");
        EXPECT_EQ(host != nullptr, ok);
        if (host) {
            EXPECT_EQ(host->getLocalZOrder(), 1);
        }
    }
}

// The manager's dialogZOrder is a running counter. The first opening takes two numbers, the second
// only one, because the screen is already there and just slides in again.
TEST_F(MainMenuSceneTest, ProgrammingIsOpenedOnceAndReusedWithoutANewZOrder) {
    MainMenuScene* scene = idleHome();
    MainMenu* menu = scene->getMenu();
    CommonManager* common = CommonManager::getInstance();
    const int z0 = common->dialogZOrder;
    menu->onClickByIndex(0);
    auto* screen = dynamic_cast<ProgrammingMainLayer*>(scene->getChildByName("ProgrammingMainLayer"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(common->dialogZOrder, z0 + 2) << "its own z-order, then the slide's";
    // The screen's music is checked only after 0.4 seconds, to give the slide time to finish.
    frames.stepSeconds(0.4f);
    EXPECT_EQ(musicPlayed().back(), "res/music/app_biancheng.mp3");
    menu->onClickByIndex(0);
    EXPECT_EQ(scene->getChildByName("ProgrammingMainLayer"), screen);
    EXPECT_EQ(common->dialogZOrder, z0 + 3) << "only the slide's";
    // The page is recorded at each showing, also when the screen is reused.
    EXPECT_EQ(analytics("recordPage", "programs"), 2u);
}

// No frame is stepped, so the home is still in its intro. The counting and the music stop come
// before the busy check, the opening after it.
TEST_F(MainMenuSceneTest, EntriesTappedWhileBusyOnlyCountAndStopTheMusic) {
    MainMenuScene* scene = home(true);
    for (int i : {0, 1, 2}) scene->getMenu()->onClickByIndex(i);
    EXPECT_EQ(scene->getMenu()->getOpenedCount(), 0);
    EXPECT_TRUE(dialogs.empty());
    for (const char* event : {"program_btn", "operate_btn", "usage_btn"}) EXPECT_EQ(analytics("recordCountEvent", event), 1u) << event;
    // The whole log is compared, so no track may have been started either, by the home or by an
    // entry.
    EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"stop", "stop", "stop"}));
}

// The two left buttons keep their distance from the left edge, the two right ones from the right
// edge. At 2730 wide "set" moves from 1730 to 2412, "user" from 1911 to 2593, and the title from
// 1024 to 1365.
TEST_F(MainMenuSceneTest, TheTitleBarButtonsKeepTheirEdgesAndTheTitleCentres) {
    for (float screen : {2048.0f, 2730.0f}) {
        restart(screen);
        home(true);
        const std::pair<const char*, float> xs[] = {
            {"blue", 135}, {"notice", 325}, {"set", 1730 - 2048 + screen}, {"user", 1911 - 2048 + screen}, {"titleTx", screen / 2}};
        for (const auto& [name, x] : xs) {
            EXPECT_NEAR(testing_support::TouchInjector::worldCenter(find(name)).x, x, 0.5) << name << " at " << screen;
        }
    }
}

TEST_F(MainMenuSceneTest, ALanguageChangeReReadsTheCaptionsAndTheTitle) {
    CommonManager* common = CommonManager::getInstance();
    common->setLangueType(LANGUAGE_CH);
    common->loadingLangue();
    home(true);
    auto* caption = find<engine::ui::Text>("operateTx");
    auto* title = find<engine::ui::ImageView>("titleTx");
    EXPECT_EQ(caption->getFontSize(), 100.0f) << "language 0 is Chinese";
    EXPECT_EQ(title->getRenderFile(), "ui/mainmenu/mainmenu_title.png");
    common->setLangueType(LANGUAGE_EN);
    // The strings are loaded before the event goes out, because the home reads its captions again
    // while handling it. The pointers fetched earlier stay in use, so the texts must change in
    // place.
    common->loadingLangue();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("changeLanguage");
    EXPECT_EQ(caption->getString(), common->getStringByName("operate"));
    EXPECT_EQ(caption->getFontSize(), 50.0f);
    EXPECT_EQ(title->getRenderFile(), "ui/mainmenu/mainmenu_title_en.png");
}

TEST_F(MainMenuSceneTest, EnteringRecordsThePageAndAsksForAnUpdateOnce) {
    home(true);
    EXPECT_EQ(analytics("recordPage", "main"), 1u);
    EXPECT_EQ(java()->registry().countCalls("Keltool", "checkUpdate"), 1u);
    frames.step(10);
    EXPECT_EQ(java()->registry().countCalls("Keltool", "checkUpdate"), 1u);
}

// Each round builds a resource root that lacks one of the two layouts, and build() must return
// null instead of a half-made home.
TEST_F(MainMenuSceneTest, AHomeWithoutItsLayoutsIsRefused) {
    for (const char* missing : {MainMenuScene::kLayout, MainMenu::kLayout}) {
        // The folder is named by the length of the missing path, so the two paths must differ in
        // length; in a shared folder the copying would meet files already there.
        const std::string root = top_ + "root-" + std::to_string(std::strlen(missing)) + "/";
        std::filesystem::create_directories(root + "res/data");
        for (const char* keep : {MainMenuScene::kLayout, MainMenu::kLayout, MainMenu::kHoneyLayout}) {
            if (std::string(keep) == missing) continue;
            std::filesystem::create_directories(std::filesystem::path(root + keep).parent_path());
            std::filesystem::copy_file(std::filesystem::path(ORRIN_RES_DIR).parent_path() / keep, root + keep);
        }
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        // Paths found under the old root may be cached, and the missing layout would then still be
        // found.
        files->purgeCachedEntries();
        EXPECT_EQ(MainMenuScene::build(), nullptr) << missing;
    }
}

// Both fingers are down at the same time, on two different items, and each has to reach its own
// motor.
TEST_F(MainMenuSceneTest, OverTheHomeTheJoystickTakesEveryFinger) {
    store()->setBoolForKey("joystickGuide", true);
    MainMenuScene* scene = idleHome();
    connectRobot({motor(1, 3), motor(2, 8)});
    scene->getMenu()->onClickByIndex(1);
    auto* joystick = findClass<JoystickLayer>();
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(joystick->getItems().size(), 2u);
    const engine::Vec2 first = testing_support::TouchInjector::worldCenter(joystick->getItems()[0]->getHandle());
    const engine::Vec2 second = testing_support::TouchInjector::worldCenter(joystick->getItems()[1]->getHandle());
    // The home's clip layer lets one finger through to what lies under it; the joystick lies above.
    touches.down(0, first);
    touches.down(1, second);
    touches.move(0, first + engine::Vec2(0, 80));
    touches.move(1, second + engine::Vec2(0, -80));
    // The simulated controller runs on the frame loop, so the speeds arrive only after some
    // frames.
    frames.step(8);
    // Speeds are looked up by the motors' colours, 3 and 8, and not by their ids, 1 and 2. Equal
    // distances up and down give codes 60 and 160.
    ASSERT_NE(robot().latestSpeed(3), nullptr);
    ASSERT_NE(robot().latestSpeed(8), nullptr);
    EXPECT_EQ(robot().latestSpeed(3)->code, 60);
    EXPECT_EQ(robot().latestSpeed(8)->code, 160);
    EXPECT_FLOAT_EQ(scene->getMenu()->getRotation(), 120.0f) << "the wheel below stays";
}

TEST_F(MainMenuSceneTest, TheTitleBarOpensItsScreens) {
    readyNotice();
    MainMenuScene* scene = idleHome();
    closeOpened();
    // The ready notice has popped up at the end of the swing. It is removed so that it covers no
    // button and the count further down starts at zero.
    if (engine::Node* notice = findClass<NoticeDialog>()) notice->removeFromParent();
    // Each button is paired with a search that runs after the tap, since the screen does not exist
    // when the table is built.
    const std::pair<const char*, std::function<engine::Node*()>> buttons[] = {
        {"set", [] { return findClass<SettingLayer>(); }},
        {"user", [] { return findClass<UserInfoLayer>(); }},
        {"blue", [] { return findClass<BlueCommon>(); }}};
    for (const auto& [button, opened] : buttons) {
        tap(find(button, scene));
        engine::Node* screen = opened();
        EXPECT_NE(screen, nullptr) << button;
        // Removed before the next tap, which the open screen could otherwise take.
        if (screen) screen->removeFromParent();
    }
    tap(find("notice", scene));
    EXPECT_EQ(countOf<NoticeDialog>(), 1);
    for (const char* event : {"set_btn", "user_btn", "ble_btn", "notice_btn"}) {
        EXPECT_EQ(analytics("recordCountEvent", event), 1u) << event;
    }
}
