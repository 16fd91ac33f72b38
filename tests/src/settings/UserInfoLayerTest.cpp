/*
 * Checks the user screen: the name and buttons for a user and a visitor, the clipped avatar,
 * signing out, removing the account, page recording and the title for the language. The screen
 * takes its data from process-wide singletons and from files, so a test prepares those first, then
 * calls open(), taps, and looks at the same singletons again. Tests that loop over cases call
 * restart() at the top of the loop so that one case does not build on the screen of the last.
 */
#include "settings/UserInfoLayer.h"

#include <filesystem>
#include <fstream>

#include "core/VoiceManager.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "platform/LoginService.h"
#include "programming/model/ArchiveDataManage.h"
#include "shell/LoginScene.h"
#include "src/shell/ShellFixture.h"

namespace {

class UserInfoLayerTest : public ShellFixture {
protected:
    // The login and the program list live in singletons that outlast a test, so they are emptied
    // here, before the base fixture takes its own parts down.
    void TearDown() override {
        signOut();
        ArchiveDataManage::getInstance()->setArchiveData({});
        ShellFixture::TearDown();
    }

    // The id is put in two places, the login service and the store's "uid", because signing out
    // through the screen has to clear both.
    static void signIn(const std::string& id, const std::string& name) {
        LoginService::getInstance()->setUserId(id);
        LoginService::getInstance()->setUserName(name);
        store()->setStringForKey("uid", id);
    }
    static void signOut() {
        LoginService::getInstance()->setUserId("");
        LoginService::getInstance()->setUserName("");
    }
    UserInfoLayer* open() {
        // A scene is made only when none is running, so a test that has already set one up, for
        // instance to count touches, keeps it.
        if (!runningScene()) runScene(engine::Scene::create());
        UserInfoLayer* screen = UserInfoLayer::create();
        EXPECT_NE(screen, nullptr);
        if (screen) runningScene()->addChild(screen);
        return screen;
    }
    static std::string text(const std::string& key) { return CommonManager::getInstance()->getStringByName(key); }
    // A node that is missing or no button gives "?", so the comparison fails with a readable value
    // and nothing is dereferenced.
    static std::string titleOf(engine::Node* button) {
        auto* b = dynamic_cast<engine::ui::Button*>(button);
        return b ? b->getTitleText() : "?";
    }
    // Looks at the scene waiting to be shown, not at the running one: a scene change takes effect
    // only on a later frame.
    static bool loginIsNext() { return dynamic_cast<LoginScene*>(engine::Director::getInstance()->getNextScene()) != nullptr; }
    // The saved programs: one in the list, its file holding some bytes.
    static void saveAProgram() {
        // List and file are filled separately because removal is checked on both. The temporary
        // stream closes at the end of its statement, so the ten bytes are on disk before
        // archiveBytes() measures them.
        ArchiveDataManage::getInstance()->setArchiveData({ArchiveDataBase(3, "car")});
        std::ofstream(ArchiveDataManage::archivePath()) << "[{\"id\":3}]";
    }
    // file_size throws when the file is missing, so removal is expected to leave an empty file
    // behind rather than none.
    static uintmax_t archiveBytes() { return std::filesystem::file_size(ArchiveDataManage::archivePath()); }
    static std::string lastEffect() {
        const auto calls = engine::SimpleAudioEngine::getInstance()->getCalls(engine::SimpleAudioEngine::Op::PlayEffect);
        return calls.empty() ? "" : calls.back().file;
    }
};

}  // namespace

TEST_F(UserInfoLayerTest, TheUserOrTheVisitorShowsAndTheMainButtonSignsOutToTheLogin) {
    const struct {
        const char* id;
        const char* name;
        std::string button;
        std::string shown;
    } cases[] = {
        {"42", "Ann", text("logout"), "Ann"},
        {"", "", text("login"), text("tourists")},
    };
    for (const auto& c : cases) {
        restart();
        signIn(c.id, c.name);
        UserInfoLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(titleOf(find("logout", screen)), c.button) << c.id;
        EXPECT_EQ(find<engine::ui::Text>("name", screen)->getString(), c.shown) << c.id;
        EXPECT_EQ(titleOf(find("logout2", screen)), text("cancellation of"));
        // User and visitor end alike: no id, the login scene next, the key sound played. The
        // visitor's id is empty from the start, so there the scene and the sound show that the tap
        // worked.
        tap(find("logout", screen));
        EXPECT_EQ(LoginService::getInstance()->getUserId(), "") << c.id;
        EXPECT_EQ(store()->getStringForKey("uid"), "") << c.id;
        EXPECT_TRUE(loginIsNext()) << c.id;
        EXPECT_EQ(lastEffect(), VoiceManager::getVoiceFile(VOICE_KEY_PRESS));
    }
}

TEST_F(UserInfoLayerTest, TheAvatarFillsTheClippedFrameOnlyWhenItsPictureReads) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const std::string picture = std::string(ORRIN_RES_DIR) + "/ui/userInfo/user_btn.png";  // 480 x 120
    const struct {
        const char* what;
        std::function<void()> prepare;
        bool shown;
    } cases[] = {
        {"a picture", [&] { std::filesystem::copy_file(picture, writable + "42.png"); }, true},
        {"no file", [] {}, false},
        {"broken bytes", [&] { std::ofstream(writable + "42.png") << "not a picture"; }, false},
        {"an empty file", [&] { std::ofstream(writable + "42.png"); }, false},
    };
    for (const auto& c : cases) {
        restart();
        // Must come before prepare(): copy_file throws when its target exists, and the "no file"
        // case needs the picture of the previous case gone.
        std::filesystem::remove(writable + "42.png");
        // The picture is named after the user id, 42.png, and has to be in place before the screen
        // opens.
        c.prepare();
        signIn("42", "Ann");
        UserInfoLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        engine::ClippingNode* clip = screen->getAvatarClip();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getParent(), find("iconBg", screen));
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
        EXPECT_FALSE(clip->isInverted());
        ASSERT_NE(clip->getStencil(), nullptr);
        // 0.90625 times 320 is 290, the side of the avatar checked below, and 160 is half of 320,
        // so stencil and avatar share size and centre.
        EXPECT_FLOAT_EQ(clip->getStencil()->getScaleX(), 0.90625f);
        EXPECT_EQ(clip->getStencil()->getPosition(), engine::Vec2(160, 160));
        // The clip node itself is there in all four cases; an unreadable picture only leaves it
        // without a child.
        ASSERT_EQ(clip->getChildren().size(), c.shown ? 1u : 0u) << c.what;
        if (!c.shown) continue;
        engine::Node* avatar = clip->getChildren().front();
        EXPECT_EQ(avatar->getPosition(), engine::Vec2(160, 160));
        // The bounding box includes the scale. A 480 x 120 picture has to come out as 290 x 290,
        // so width and height are scaled separately, by about 0.604 and 2.417, and the proportions
        // are not kept.
        const engine::Rect box = avatar->getBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, 290.0f);
        EXPECT_FLOAT_EQ(box.size.height, 290.0f);
    }
}

TEST_F(UserInfoLayerTest, RemovalAsksFirstAndOnlyOkDeletesTheProgramsAndSignsOut) {
    startServer();
    for (const bool ok : {false, true}) {
        restart();
        signIn("42", "Ann");
        saveAProgram();
        dialogs.clear();
        // Taken before the screen opens, so that a request made on opening would be noticed as
        // well.
        const size_t requests = server_->requests().size();
        UserInfoLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        tap(find("logout2", screen));
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, text("toast"));
        EXPECT_EQ(dialogs[0].text, text("cancellation of tip"));
        EXPECT_EQ(dialogs[0].name, "dialog");
        auto* dialog = find("dialog");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(find("cancel", dialog), nullptr) << "OK and Cancel";
        // Cancel leaves one program, a file with bytes, id 42 and no login scene; OK leaves no
        // program, an empty file, no id and the login scene next. The effects are read right after
        // the tap, without waiting for a reply.
        tap(find(ok ? "ok" : "cancel", dialog));
        EXPECT_EQ(ArchiveDataManage::getInstance()->getArchiveData().size(), ok ? 0u : 1u) << ok;
        EXPECT_EQ(archiveBytes() == 0, ok) << ok;
        EXPECT_EQ(LoginService::getInstance()->getUserId(), ok ? "" : "42") << ok;
        EXPECT_EQ(loginIsNext(), ok) << ok;
        EXPECT_EQ(find("dialog"), nullptr) << "the answer closes the dialog";
        // Comes before the count so that a request still under way would have time to show.
        settle();
        EXPECT_EQ(server_->requests().size(), requests) << "nothing is sent";
    }
}

TEST_F(UserInfoLayerTest, EachEntryRecordsThePageAndReturnClosesWithTheKeySound) {
    runScene(engine::Scene::create());
    countTouchesReachingTheScene();
    UserInfoLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    touches.tap(engine::Vec2(300, 300));
    EXPECT_EQ(touchesBelow, 0) << "modal";
    EXPECT_EQ(analytics("recordPage", "userInfo"), 1u);
    // Removal from the scene could drop the last reference. This one keeps the screen alive until
    // it has been added again, after which it is given back.
    screen->retain();
    screen->removeFromParent();
    runningScene()->addChild(screen);
    screen->release();
    // The count is a running total: one for the first entry and one for coming back, though the
    // screen was created only once.
    EXPECT_EQ(analytics("recordPage", "userInfo"), 2u);
    tap(find("return", screen));
    EXPECT_EQ(find("userInfo"), nullptr);
    EXPECT_EQ(findClass<UserInfoLayer>(), nullptr);
    EXPECT_EQ(lastEffect(), VoiceManager::getVoiceFile(VOICE_KEY_PRESS));
}

TEST_F(UserInfoLayerTest, TheTitleIsTheLanguagesPictureAndReturnKeepsToTheLeftEdge) {
    const struct {
        int language;
        const char* picture;
        float width;
    } cases[] = {
        {0, "ui/userInfo/user_title.png", 2048}, {1, "ui/userInfo/user_title_hk.png", 2048},
        {2, "ui/userInfo/user_title_en.png", 2732}, {3, "ui/userInfo/user_title_ru.png", 2048},
        {4, "ui/userInfo/user_title_sp.png", 2560},
    };
    for (const auto& c : cases) {
        // The width goes in with the restart and the language is set after it; both have to be
        // settled before open() builds the screen.
        restart(c.width);
        CommonManager::getInstance()->language = c.language;
        UserInfoLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        auto* title = find<engine::ui::ImageView>("title", screen);
        EXPECT_EQ(title->getRenderFile(), c.picture);
        EXPECT_EQ(title->getContentSize(), engine::Size(600, 120)) << "the picture's own size";
        // The button moves left by half of what the screen has beyond 2048. At 2048 it stays at
        // 110, at 2560 it is at 110 - 256 = -146 and at 2732 at 110 - 342 = -232.
        EXPECT_FLOAT_EQ(find("return", screen)->getPositionX(), 110.0f - (c.width / 2 - 1024)) << c.width;
    }
}
