/*
 * Feeds short command texts to the scenario runner and compares three results: the exit code, the
 * log collected in a string stream, and the state left in the engine and the Java layer. The
 * fixture builds a small scene whose listeners write what they receive into one list, so a command
 * can be followed from its text line to the node that hears it. A test may run several scenarios
 * on one host; log, store and list carry over between them, so the table tests empty the log
 * before each row. A command that fails while running gives "FAIL line N", while a text that
 * cannot be parsed gives "ERROR line N" and runs nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "engine/base/Device.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/media/SimpleAudioEngine.h"
#include "host/HostApp.h"
#include "host/NodeQuery.h"
#include "host/ScenarioRunner.h"
#include "net/DialogBridge.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"
#include "support/BareHost.h"
#include "sim/server/PngFiles.h"

using sim::PngFiles;

using engine::Node;
using engine::Vec2;
using host::HostApp;
using host::ScenarioRunner;

namespace {

// A host without server, robot or app, and a small scene of its own:
//   scene
//     "shelf" (hidden)  -> "button" (never hit: hidden parent)
//     "panel" at (100, 100) -> "button" 200 x 100 at (50, 20), listening; "title" label "Hello"
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion ends SetUp here, and gtest then skips the test body, so nothing runs
        // on a host that did not start.
        ASSERT_TRUE(host.ok());

        auto* director = engine::Director::getInstance();
        scene = engine::Scene::create();
        // The hidden shelf joins the scene before the panel, so a search in child order meets its
        // "button" first and has to pass over it.
        Node* shelf = child(scene, "shelf");
        shelf->setVisible(false);
        child(shelf, "button");
        Node* panel = child(scene, "panel");
        panel->setPosition(Vec2(100, 100));
        button = child(panel, "button");
        button->setContentSize(engine::Size(200, 100));
        button->setPosition(Vec2(50, 20));
        title = engine::Label::create();
        title->setName("title");
        title->setString("Hello");
        panel->addChild(title);

        // The callbacks do no bounds check and log whatever point arrives, so the tests compare
        // coordinates and not merely that something was hit.
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back("began " + point(t->getLocation()) + " id " + std::to_string(t->getID()));
            // Claiming the touch is what brings the later move and end of the same touch to this
            // listener.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { seen.push_back("moved " + point(t->getLocation())); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { seen.push_back("ended " + point(t->getLocation())); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, button);

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            // Key codes are logged as plain numbers, so expected entries depend on the order of
            // the KeyCode enum.
            seen.push_back("pressed " + std::to_string(static_cast<int>(k)));
        };
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            seen.push_back("released " + std::to_string(static_cast<int>(k)));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

        auto* tilt = engine::EventListenerAcceleration::create([this](engine::Acceleration* a, engine::Event*) {
            // std::to_string prints six decimals, so 0.5 is logged as "0.500000"; expected strings
            // have to be written that way.
            seen.push_back("tilt " + std::to_string(a->x) + " " + std::to_string(a->y) + " " + std::to_string(a->z));
        });
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tilt, scene);

        director->runWithScene(scene);
    }

    // Attaches the new node before returning it, so a tree can be built from the top down by
    // passing the result in as the next parent.
    Node* child(Node* parent, const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    static std::string point(const Vec2& p) {
        // The casts drop the fraction rather than round it: 250.9 would be logged as 250.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    int run(const std::string& text) { return host.run(text); }

    bool printed(const std::string& text) const { return host.printed(text); }

    // Must stay the first member: out, app and shots below are initialised from it, and members
    // are constructed in order of declaration. Gtest builds a new fixture for each test, so every
    // test gets its own host.
    testing_support::BareHost host;
    std::ostringstream& out = host.out;
    HostApp* app = &host.app();
    // File names are appended to this directly, so it has to end with a separator.
    const std::string shots = host.shotsDir();
    engine::Scene* scene = nullptr;
    // The visible button under the panel, not its namesake on the shelf.
    Node* button = nullptr;
    engine::Label* title = nullptr;
    // What the listeners heard, in order of arrival. Nothing clears it between runs, so a second
    // run in the same test adds to the entries of the first.
    std::vector<std::string> seen;
};

TEST_F(ScenarioRunnerTest, WaitAndFramesAdvanceTheClockInSixtiethsOfASecond) {
    // One second is 60 frames. The short wait still costs a whole frame, while "wait 0" costs
    // none.
    EXPECT_EQ(run("wait 1\nframes 3\nwait 0.01\nwait 0\n"), 0);
    EXPECT_EQ(app->frames(), 64u);  // 60 + 3 + 0.6 rounded to 1
    EXPECT_EQ(engine::Director::getInstance()->frameCount(), 64u);
    // The log time is frames divided by 60: 64 / 60 = 1.0667, printed with three decimals and
    // padded to a fixed width.
    EXPECT_TRUE(printed("[    1.067] host scenario finished"));
}

TEST_F(ScenarioRunnerTest, TapTouchesTheWorldCentreOfTheFirstVisibleNodeOfThatName) {
    EXPECT_EQ(run("tap button\n"), 0);
    // panel (100, 100) + button (50, 20) + half of 200 x 100
    EXPECT_EQ(seen, (std::vector<std::string>{"began 250,170 id 0", "ended 250,170"}));
    EXPECT_TRUE(printed("note tap button at (250, 170)"));
}

TEST_F(ScenarioRunnerTest, TapOfANodeThatIsNotShownFails) {
    // Now both nodes named "button" are out of sight, this one by its own flag and the other
    // through its parent, so the lookup has nothing left to choose.
    button->setVisible(false);
    EXPECT_EQ(run("tap button\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: tap: no visible node named \"button\""));
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScenarioRunnerTest, RawTouchesGoThroughTheRenderViewInDesignSpace) {
    // The last number is the touch id. It has to be the same on all three lines, as it ties the
    // move and the release to the touch that went down.
    EXPECT_EQ(run("touch down 160 130 3\ntouch move 170 140 3\ntouch up 180 150 3\n"), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 160,130 id 3", "moved 170,140", "ended 180,150"}));
}

TEST_F(ScenarioRunnerTest, BackPressesAndReleasesTheBackKey) {
    EXPECT_EQ(run("back\n"), 0);
    // 6 is the number of the back key in the engine's KeyCode enum; one command yields both the
    // press and the release.
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed 6", "released 6"}));
}

TEST_F(ScenarioRunnerTest, TiltReachesListenersOnlyWhileTheAccelerometerIsOn) {
    // A dropped tilt is only a note in the log: the scenario goes on and still exits with 0.
    EXPECT_EQ(run("tilt 0.5 -0.25 1\n"), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(printed("note tilt dropped: the accelerometer is off"));

    engine::Device::setAccelerometerEnabled(true);
    EXPECT_EQ(run("tilt 0.5 -0.25 1\n"), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"tilt 0.500000 -0.250000 1.000000"}));
}

TEST_F(ScenarioRunnerTest, SetChangesTheJavaLayerAnswersAndTheScreen) {
    auto* java = android::JavaLayer::getInstance();
    // A value runs to the end of its line, so "move forward" arrives with its space.
    EXPECT_EQ(run("set bluetooth off\nset light 42\nset speech move forward\nset screen 2730x1536\n"
                  "set phone-language ru-RU\n"),
              0);
    EXPECT_FALSE(java->bluetoothUtils().settings().bluetoothOn);
    // The light level is kept as text, hence the comparison with "42" and not with a number.
    EXPECT_EQ(java->sdkCommonUtils().settings().lightLevel, "42");
    EXPECT_EQ(java->voiceUitty().settings().recognised, "move forward");
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getFrameSize().width, 2730.0f);
    EXPECT_EQ(engine::Device::getInstance()->currentLanguageTag(), "ru-RU");
}

TEST_F(ScenarioRunnerTest, ASettingWithABadValueFailsItsLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    for (const Case& c : {Case{"set bluetooth maybe", "set bluetooth: expects on or off"},
                          Case{"set screen wide", "set screen: expects WIDTHxHEIGHT"},
                          Case{"set login later", "set login: expects one of"},
                          Case{"set robot-name Orrin-2", "set robot-name: needs the simulated robot"}}) {
        // Empties the log shared by all runs of the test; otherwise a message from an earlier row
        // could satisfy this one.
        out.str("");
        EXPECT_EQ(run(std::string("echo first\n") + c.line + "\n"), 1) << c.line;
        EXPECT_TRUE(printed(std::string("FAIL line 2: ") + c.reason)) << out.str();
    }
}

TEST_F(ScenarioRunnerTest, StoreWritesTheKeyValueStoreThatExpectStoreReads) {
    // Two quotes stand for an empty value. Such a key exists, which is different from "region",
    // which was never written.
    EXPECT_EQ(run("store language 3\nstore uuid \"\"\nexpect store language 3\nexpect store uuid \"\"\n"
                  "expect no-store region\n"),
              0);
    auto* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("language"), 3);
    EXPECT_TRUE(store->hasKey("uuid"));

    // A bool written through the engine's own call is compared as the text "true".
    store->setBoolForKey("phoneLanguage", true);
    EXPECT_EQ(run("expect store phoneLanguage true\n"), 0);
    // The store outlives a run: the 3 written by the first scenario is still there.
    EXPECT_EQ(run("expect store language 2\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the store holds \"3\" for \"language\", expected \"2\""));
    // A missing key fails even against 0, so the expectation never falls back to a default value.
    EXPECT_EQ(run("expect store region 0\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: the store has no \"region\""));
}

TEST_F(ScenarioRunnerTest, SceneNodeAndTextExpectationsPassAndFail) {
    struct Case {
        const char* line;
        int exit;
        const char* failure;
    };
    // The rows fix how names are matched: a scene class with or without its namespace, a hidden
    // node counted as absent, and text compared whole, so "Hello there" does not match "Hello".
    const std::vector<Case> table = {
        {"expect scene Scene", 0, ""},
        {"expect scene engine::Scene", 0, ""},
        {"expect scene SplashScene", 1, "expected scene SplashScene, the running scene is engine::Scene"},
        {"expect node button", 0, ""},
        {"expect node shelf", 1, "no visible node named \"shelf\""},
        {"expect no-node shelf", 0, ""},
        {"expect no-node title", 1, "a visible node named \"title\" is on the scene"},
        {"expect text title Hello", 0, ""},
        {"expect text title Hello there", 1, "node \"title\" shows \"Hello\", expected \"Hello there\""},
        {"expect text panel x", 1, "node \"panel\" (engine::Node) has no text"},
        {"expect text nobody x", 1, "no node named \"nobody\""},
    };
    for (const Case& c : table) {
        out.str("");
        // The row is passed without a newline, so this also covers a last line that has no line
        // end.
        EXPECT_EQ(run(c.line), c.exit) << c.line;
        if (c.exit) {
            EXPECT_TRUE(printed(std::string("FAIL line 1: ") + c.failure)) << c.line << "\n" << out.str();
        }
    }
}

TEST_F(ScenarioRunnerTest, FileExpectationsLookOnlyInsideTheWritableFolder) {
    // writablePath() ends with a separator. The folder made here is then found both with and
    // without a trailing slash.
    std::filesystem::create_directories(app->writablePath() + "notice");
    EXPECT_EQ(run("expect file notice/\nexpect file notice\nexpect no-file course/\n"), 0);
    EXPECT_EQ(run("expect file course/base/\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: no course/base/ in the writable folder"));
    EXPECT_EQ(run("expect file ../etc\n"), 1);
    EXPECT_TRUE(printed("leaves the writable folder"));
    // This file exists on common Unix systems, yet the line fails: an absolute path is refused for
    // its form, whatever is on the disk.
    EXPECT_EQ(run("expect file /etc/passwd\n"), 1);
    EXPECT_TRUE(printed("must be relative to the writable folder"));
}

TEST_F(ScenarioRunnerTest, CustomEventsAndJavaCallsAreLoggedWithTheirTime) {
    // Due at 0.5 s, so the event has not happened at time 0, when the no-event line is checked,
    // and has happened once "wait 1" is over.
    scene->scheduleOnce([](float) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("checkNotice"); },
                        0.5f, "later");
    auto& registry = android::JavaLayer::getInstance()->registry();
    // Recorded by hand, as if the app had called Java. The log shows the class with its folder,
    // while "expect call" finds it by the bare class name.
    registry.recordCall({registry.appClass("common/DataTolstatHelper"), "recordPage", "(Ljava/lang/String;)V",
                         {android::JavaValue("splash")}});
    EXPECT_EQ(run("expect no-event checkNotice\nwait 1\nexpect event checkNotice\n"
                  "expect call DataTolstatHelper.recordPage\nexpect no-call BluetoothUtils.connect\n"),
              0);
    EXPECT_TRUE(printed("[    0.500] event checkNotice"));
    EXPECT_TRUE(printed("call common/DataTolstatHelper.recordPage(\"splash\")"));
    EXPECT_EQ(run("expect call recordPage\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: \"recordPage\" is not CLASS.METHOD"));
}

// The dialogs are the app's own: PopMenus the dialog factory puts on the scene, answered by a tap on
// their button.
PopMenu* showDialog(const std::string& text, std::function<void(int)> callback, bool onlyOk = false) {
    // The last argument is the node name, which the log prints in front of the title and text.
    // With onlyOk set the dialog has no Cancel button.
    return DialogFactory::getInstance()->showDialog("Note", text, std::move(callback), nullptr, onlyOk, "dialog");
}

// Looks at direct children only and goes by type, not name, so a menu nested deeper would not be
// counted.
std::vector<PopMenu*> menusOn(engine::Node* scene) {
    std::vector<PopMenu*> menus;
    for (Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<PopMenu*>(child)) menus.push_back(menu);
    }
    return menus;
}

TEST_F(ScenarioRunnerTest, DialogsAreLoggedAndAnsweredByTappingTheirButton) {
    std::vector<int> answers;
    PopMenu* menu = showDialog("Disconnect the robot?", [&](int b) { answers.push_back(b); });
    ASSERT_NE(menu, nullptr);
    // Read before the run, because the answer takes the menu off the scene and its button must not
    // be looked up afterwards.
    const Vec2 cancel = host::NodeQuery::worldCenter(host::NodeQuery::find(menu, "cancel"));
    EXPECT_EQ(run("expect dialog Disconnect\nanswer cancel\nexpect no-dialog\ndump dialogs\n"), 0) << out.str();
    // The callback receives 0 for Cancel and 1 for OK.
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(menusOn(scene).empty());
    EXPECT_TRUE(printed("dialog dialog: Note / Disconnect the robot? [OK, Cancel]"));
    // Ends after the x coordinate on purpose of matching a prefix; y is left unchecked.
    EXPECT_TRUE(printed("note answered Cancel to dialog (tap cancel at (" + std::to_string(static_cast<int>(cancel.x))));
    // A closed dialog stays in the record, so the dump can still list it after it has left the
    // scene.
    EXPECT_TRUE(printed("] dialog: Note / Disconnect the robot? [OK, Cancel] closed\n"));

    showDialog("Lost", nullptr, true);
    // The refused answer leaves the dialog open, which the next two runs depend on.
    EXPECT_EQ(run("answer cancel\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: answer: the open dialog \"dialog\" has no Cancel"));
    EXPECT_EQ(run("expect no-dialog\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: a dialog is open: dialog: Note / Lost [OK]"));
    EXPECT_EQ(run("answer ok\nanswer ok\n"), 1);
    EXPECT_TRUE(printed("FAIL line 2: answer: no open dialog to answer"));
}

TEST_F(ScenarioRunnerTest, ADialogFilledAnewIsOneDialogAndStaysForItsOwnAnswer) {
    std::vector<std::string> answers;
    showDialog("first", [&](int) { answers.push_back("first"); });
    // The factory fills the dialog already on the scene, so the callback of "first" is replaced
    // and never runs, and one menu is left.
    showDialog("second", [&](int) {
        answers.push_back("second");
        // The OK of the second asks again in the same dialog.
        showDialog("third", [&](int) { answers.push_back("third"); });
    });
    ASSERT_EQ(menusOn(scene).size(), 1u);
    EXPECT_EQ(run("answer ok\nexpect dialog third\nexpect no-dialog\n"), 1);
    EXPECT_TRUE(printed("FAIL line 3: a dialog is open: dialog: Note / third [OK, Cancel]"));
    EXPECT_EQ(answers, std::vector<std::string>{"second"});
    // The dump comes before the answer, so it lists "third" as open and the two earlier ones as
    // closed.
    EXPECT_EQ(run("dump dialogs\nanswer ok\nexpect no-dialog\n"), 0) << out.str();
    EXPECT_EQ(answers, (std::vector<std::string>{"second", "third"}));
    EXPECT_TRUE(printed("dialog: Note / first [OK, Cancel] closed\n"));
    EXPECT_TRUE(printed("dialog: Note / second [OK, Cancel] closed\n"));
    EXPECT_TRUE(printed("dialog: Note / third [OK, Cancel] open\n"));
}

TEST_F(ScenarioRunnerTest, AnAnswerIsATapThatMustReachTheButton) {
    std::vector<int> answers;
    PopMenu* menu = showDialog("Covered", [&](int b) { answers.push_back(b); });
    ASSERT_NE(menu, nullptr);
    // A layer above the dialog takes every touch.
    auto* cover = engine::Layer::create();
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    // Claiming the touch and swallowing it together keep it from the listeners underneath; the
    // dialog's button never hears it.
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, cover);
    // One above the menu's own order, since scene graph priority offers a touch to the node drawn
    // on top first.
    scene->addChild(cover, menu->getLocalZOrder() + 1);
    EXPECT_EQ(run("answer ok\n"), 1);
    EXPECT_TRUE(printed("did not reach the OK button of \"dialog\""));
    EXPECT_TRUE(answers.empty());

    cover->removeFromParent();
    // Hiding is not closing: the menu stops counting as open, and can be answered again once it is
    // shown.
    menu->setVisible(false);
    EXPECT_EQ(run("answer ok\n"), 1);
    EXPECT_TRUE(printed("FAIL line 1: answer: no open dialog to answer"));
    menu->setVisible(true);
    EXPECT_EQ(run("answer ok\n"), 0);
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ScenarioRunnerTest, APopMenuOnTheSceneCountsAsOpenThoughTheFactoryDidNotShowIt) {
    std::vector<int> answers;
    PopMenu* menu = PopMenu::create("Aside", "Made by hand", [&](int b) { answers.push_back(b); });
    ASSERT_NE(menu, nullptr);
    // The name set here is the one the dump prints in front of the title.
    menu->setName("handmade");
    scene->addChild(menu);
    EXPECT_EQ(run("expect dialog by hand\ndump dialogs\nanswer ok\nexpect no-dialog\n"), 0) << out.str();
    EXPECT_TRUE(printed("handmade: Aside / Made by hand [OK, Cancel] open\n"));
    EXPECT_EQ(answers, std::vector<int>{1});
    // Once gone it leaves no record.
    EXPECT_EQ(run("expect dialog by hand\n"), 1);
}

TEST_F(ScenarioRunnerTest, SoundsAndTheServerClientsDialogsAndLayersAreLogged) {
    // The log tells whether the file exists, not whether it is audio, so an image will do as
    // music. The effect below names a file that is not there and is marked as missing.
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic("res/bg/lbg.png", true);
    engine::SimpleAudioEngine::getInstance()->playEffect("music/none.wav");
    // The server client's loading layer and network dialog are the factory's, on the scene.
    DialogBridge::showLoading();
    ASSERT_NE(scene->getChildByName("loading"), nullptr);
    EXPECT_TRUE(printed("layer loading shown (type 90001)\n"));
    // A frame passes with the layer still up, to show that its removal is not logged too early.
    EXPECT_EQ(run("frames 1\n"), 0);
    EXPECT_FALSE(printed("layer loading removed"));
    DialogBridge::removeLoading();
    DialogBridge::showNetworkError(true);
    ASSERT_EQ(menusOn(scene).size(), 1u);
    // A missing sound still counts as played, and the order of playing does not matter: the effect
    // is asked for before the music that started first.
    EXPECT_EQ(run("expect sound none.wav\nexpect sound lbg.png\nexpect dialog dialog\nexpect sound ping.wav\n"), 1);
    EXPECT_TRUE(printed("sound music res/bg/lbg.png (loop)\n"));
    EXPECT_TRUE(printed("sound effect music/none.wav (missing)\n"));
    EXPECT_TRUE(printed("layer loading removed\n"));
    EXPECT_TRUE(printed("[OK, Cancel]\n"));
    EXPECT_TRUE(printed("FAIL line 4: no sound played with \"ping.wav\""));
}

TEST_F(ScenarioRunnerTest, DumpsPrintTheTreeTheStoreAndTheRecords) {
    engine::UserDefault::getInstance()->setIntegerForKey("language", 2);
    EXPECT_EQ(run("echo hello\ndump tree\ndump store\ndump events\ndump calls\ndump dialogs\n"), 0);
    EXPECT_TRUE(printed("--- dump tree (line 2)\nengine::Scene"));
    // Each level is indented by two spaces, and positions are relative to the parent: the button
    // shows (50, 20), not its place in the scene.
    EXPECT_TRUE(printed("\n  engine::Node \"panel\" (100.0, 100.0)\n    engine::Node \"button\" (50.0, 20.0)\n"));
    EXPECT_TRUE(printed("engine::Node \"shelf\" (0.0, 0.0) hidden"));
    EXPECT_TRUE(printed("engine::Label \"title\" (0.0, 0.0) text=\"Hello\""));
    EXPECT_TRUE(printed("--- dump store (line 3)\nlanguage = 2\n---"));
    EXPECT_TRUE(printed("--- dump events (line 4)\n[    0.000] host writable "));
}

TEST_F(ScenarioRunnerTest, RobotAndServerCommandsFailWithoutTheirPeer) {
    struct Case {
        const char* line;
        const char* failure;
    };
    const std::vector<Case> table = {
        {"robot module 17091 3", "robot: the simulated robot is not plugged in"},
        {"robot fault silent", "robot: the simulated robot is not plugged in"},
        {"expect frame 50 02", "the simulated robot is not plugged in"},
        {"expect speed 2 50", "the simulated robot is not plugged in"},
        {"dump frames", "dump frames: the simulated robot is not plugged in"},
        {"server reply LoginZan user_login {}", "server: the local server is not running"},
        {"server fault all refuse", "server: the local server is not running"},
        {"dump requests", "dump requests: the local server is not running"},
    };
    for (const Case& c : table) {
        out.str("");
        EXPECT_EQ(run(std::string("echo first\n") + c.line + "\n"), ScenarioRunner::kFailed) << c.line;
        EXPECT_TRUE(printed(std::string("FAIL line 2: ") + c.failure)) << c.line << "\n" << out.str();
    }
}

TEST_F(ScenarioRunnerTest, TheFirstFailureStopsTheScenarioWithItsLineNumber) {
    // Comments and blank lines are skipped but still counted, so the failing line is reported as
    // 5, its place in the text, though it is the second command.
    const std::string text =
        "# a comment\n"
        "\n"
        "store before yes\n"
        "   # indented comment\n"
        "expect node nowhere\n"
        "store after yes\n";
    EXPECT_EQ(run(text), ScenarioRunner::kFailed);
    EXPECT_TRUE(printed("FAIL line 5: no visible node named \"nowhere\"\n"));
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("before"));
    // The line after the failure must not have run.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("after"));
    EXPECT_FALSE(printed("scenario finished"));
}

TEST_F(ScenarioRunnerTest, ABadScenarioRunsNothingAndReportsEveryBadLine) {
    // The whole text is parsed before anything runs: the valid first line leaves no key in the
    // store, and both bad lines are reported in one go.
    EXPECT_EQ(run("store first yes\nwait forever\nexpect weather sunny\n"), ScenarioRunner::kBadScenario);
    EXPECT_TRUE(printed("ERROR line 2: wait: SECONDS must be a number of 0 or more"));
    EXPECT_TRUE(printed("ERROR line 3: expect: unknown kind \"weather\""));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("first"));

    // A runner of its own on the same app, as the fixture's helper takes text and these cases need
    // runFile.
    ScenarioRunner runner(*app);
    EXPECT_EQ(runner.runFile(app->writablePath() + "missing.txt"), ScenarioRunner::kBadScenario);
    EXPECT_TRUE(printed("ERROR: cannot read the scenario"));
    // A folder opens as a file would, and reads as nothing: never an empty scenario that passes.
    EXPECT_EQ(runner.runFile(app->writablePath()), ScenarioRunner::kBadScenario);
    EXPECT_TRUE(printed("ERROR: the scenario " + app->writablePath() + " is a folder"));
    EXPECT_FALSE(printed("scenario finished"));
}

TEST_F(ScenarioRunnerTest, TheStoreDumpMasksTheStoredUser) {
    // Keys are written in one order and dumped in another: the dump sorts them by name. Only utype
    // keeps its value.
    EXPECT_EQ(run("store uid 4242\nstore uuid u-7f3a-secret\nstore uname Ada Lovelace\nstore upic http://pics/ada.png\n"
                  "store utype 4\ndump store\nstore uuid \"\"\ndump store\n"),
              0);
    EXPECT_TRUE(printed("--- dump store (line 6)\nuid = ***\nuname = ***\nupic = ***\nutype = 4\nuuid = ***\n---"))
        << out.str();
    // No uuid (a visitor) shows as such.
    EXPECT_TRUE(printed("--- dump store (line 8)\nuid = ***\nuname = ***\nupic = ***\nutype = 4\nuuid = \n---"));
    // Searches the log of both dumps for any of the stored values in the form "key = value".
    for (const char* personal : {"4242", "u-7f3a-secret", "Ada Lovelace", "pics/ada"}) {
        EXPECT_FALSE(printed(std::string("= ") + personal)) << personal;
    }
}

}  // namespace

namespace {

// The screen over black, or one node in its own box; one "shot" line each.
TEST_F(ScenarioRunnerTest, ShotsWriteTheScreenOrANodeAsPng) {
    // Placed at the scene's origin, so it covers the bottom left 10 x 4 pixels of the screen shot.
    engine::LayerColor* red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 10, 4);
    red->setName("red");
    scene->addChild(red);
    // The name may contain a folder below the shots folder. With a node name after it, the picture
    // has the node's size and not the screen's.
    ASSERT_EQ(run("shot screen.png\nshot parts/red.png red\n"), 0) << out.str();
    EXPECT_TRUE(printed("] shot screen.png 2048x1536\n"));
    EXPECT_TRUE(printed("] shot parts/red.png 10x4\n"));
    PngFiles::Picture screen;
    ASSERT_TRUE(PngFiles::read(shots + "screen.png", screen));
    EXPECT_FALSE(screen.hasAlpha);
    // Rows are stored from the top down, four bytes a pixel, so row 1535 of 1536 is the bottom
    // one. Its first pixel starts at byte 1535 * 2048 * 4 = 12574720, and that byte is its red
    // part.
    EXPECT_EQ(screen.rgba[size_t(1535 * 2048) * 4], 255) << "red at the bottom left";
    // Byte 0 is the red part of the top left pixel, which the 4 pixel high layer does not reach.
    EXPECT_EQ(screen.rgba[0], 0) << "black above";
    PngFiles::Picture node;
    ASSERT_TRUE(PngFiles::read(shots + "parts/red.png", node));
    EXPECT_EQ(node.width, 10);

    struct Case {
        const char* line;
        const char* failure;
    };
    const Case cases[] = {
        {"shot x.png nowhere", "no visible node named \"nowhere\""},
        {"shot x.png shelf", "no visible node named \"shelf\""},
        {"shot ../x.png", "leaves the shots folder"},
        {"shot /tmp/x.png", "must be relative to the shots folder"},
        {"shot x.bmp", "must end in .png"},
    };
    for (const Case& c : cases) {
        // Adds the scenario line to the message of any check that fails in this pass.
        SCOPED_TRACE(c.line);
        out.str("");
        EXPECT_EQ(run(c.line), ScenarioRunner::kFailed);
        EXPECT_TRUE(printed(c.failure)) << out.str();
    }
}

}  // namespace

