/*
 * Checks the splash picture and the start-up work that follows it. Tests reach that work in two
 * ways: by stepping a running splash through three seconds of frames, or by calling
 * SplashScene::gameInit(false) directly. The outcome is read from the folders and files under the
 * writable path and from the search paths. Start-up also begins transfers, so TearDown() waits for
 * them before the base fixture cleans up.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/AppCoreFixture.h"
#include "android/JavaLayer.h"
#include "core/PackageInstall.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "shell/SplashScene.h"
#include "engine/network/TransferWorker.h"
#include "support/FrameDriver.h"
#include "support/MainLoopWaiter.h"
#include "sim/server/ZipWriter.h"

namespace {

class SplashSceneTest : public AppCoreFixture {
protected:
    // Start-up sends requests and a download; their results are delivered before the test ends.
    void TearDown() override {
        settle();
        AppCoreFixture::TearDown();
    }

    static void settle() {
        // Waits until no transfer is in flight, then steps two frames so that finished results are
        // handed over on the main loop.
        testsupport::MainLoopWaiter::waitUntil([] { return engine::TransferWorker::inFlight() == 0; });
        testing_support::FrameDriver().step(2);
    }

    // The scene as the launch makes and runs it.
    SplashScene* runSplash() {
        // The scene is made by hand, so init() has to be called here. After autorelease() the
        // running director keeps it alive; the returned pointer is good only as long as the scene
        // runs.
        auto* splash = new SplashScene();
        EXPECT_TRUE(splash->init());
        splash->autorelease();
        engine::Director::getInstance()->runWithScene(splash);
        return splash;
    }

    // Takes the first sprite among the direct children, or null if there is none.
    engine::Sprite* picture(SplashScene* splash) {
        for (engine::Node* child : splash->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite;
        }
        return nullptr;
    }

    std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

    bool folder(const std::string& name) { return std::filesystem::is_directory(writable() + name); }
};

struct CoverCase {
    float screenWidth;
    float expectedScale;
};

// Covering means taking the larger of the two ratios. At 2048 wide, 1536 / 5 = 307.2 beats 2048 /
// 8 = 256; at 2730 wide, 2730 / 8 = 341.25 beats 307.2.
TEST_F(SplashSceneTest, ThePictureIsCentredAndScaledToCoverTheVisibleArea) {
    // The pictures are 8 x 5: the height rules at 2048 wide, the width at 2730 wide.
    for (const CoverCase& c : {CoverCase{2048.0f, 1536.0f / 5.0f}, CoverCase{2730.0f, 2730.0f / 8.0f}}) {
        testing_support::EngineReset::run();
        setVisibleWidth(c.screenWidth);
        SplashScene* splash = runSplash();
        engine::Sprite* sprite = picture(splash);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.expectedScale) << c.screenWidth;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.expectedScale) << c.screenWidth;
        EXPECT_FLOAT_EQ(sprite->getPosition().x, c.screenWidth / 2.0f);
        EXPECT_FLOAT_EQ(sprite->getPosition().y, 768.0f);
        EXPECT_GE(sprite->getContentSize().width * sprite->getScaleX(), c.screenWidth);
        EXPECT_GE(sprite->getContentSize().height * sprite->getScaleY(), 1536.0f);
    }
}

TEST_F(SplashSceneTest, ThePictureFollowsTheStoredLanguage) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, "lbg.png"}, {1, "lbg_hk.png"}, {2, "lbg_en.png"}, {3, "lbg_ru.png"}, {4, "lbg_sp.png"}};
    for (const auto& [language, file] : table) {
        testing_support::EngineReset::run();
        restart();
        auto* store = engine::UserDefault::getInstance();
        // The language is stored after the reset and before the splash is made, since the picture
        // is chosen from the store.
        store->setBoolForKey("phoneLanguage", true);
        store->setIntegerForKey("language", language);
        setVisibleWidth(2048);
        engine::Sprite* sprite = picture(runSplash());
        ASSERT_NE(sprite, nullptr);
        const std::string shown = sprite->getResourceName();
        // Only the end of the path is compared, so the folder does not matter. "lbg.png" cannot
        // pass for "lbg_hk.png", as the full file name has to match.
        EXPECT_EQ(shown.substr(shown.size() - file.size()), file) << language;
        EXPECT_GT(sprite->getContentSize().width, 0.0f);
    }
}

// A root without pictures must stop neither the splash nor the start-up after it.
TEST_F(SplashSceneTest, AMissingPictureLeavesAnEmptySpriteAndStillStartsUp) {
    const std::string root = temp_ + "bare/";
    std::filesystem::create_directories(root + "res/data");
    useResourceRoot(root);
    setVisibleWidth(2048);
    SplashScene* splash = runSplash();
    engine::Sprite* sprite = picture(splash);
    if (sprite) {
        // An empty sprite has no size, and dividing the screen by it would give an infinite or
        // undefined scale. Having no sprite at all is accepted too.
        EXPECT_FALSE(std::isinf(sprite->getScaleX()));
        EXPECT_FALSE(std::isnan(sprite->getScaleX()));
    }
    testing_support::FrameDriver(1.0f / 64).stepSeconds(3.0f);
    EXPECT_TRUE(folder("notice/"));
}

TEST_F(SplashSceneTest, EnteringRecordsTheAnalyticsPageSplash) {
    android::JavaLayer::getInstance()->reset();
    setVisibleWidth(2048);
    auto* splash = new SplashScene();
    splash->init();
    splash->autorelease();
    auto& analytics = android::JavaLayer::getInstance()->dataTolstatHelper();
    // Making and initialising the scene records nothing; the page counts only once the scene runs.
    EXPECT_EQ(analytics.count("recordPage", "splash"), 0u);
    engine::Director::getInstance()->runWithScene(splash);
    EXPECT_EQ(analytics.count("recordPage", "splash"), 1u);
}

TEST_F(SplashSceneTest, StartUpRunsOnceAtThreeSeconds) {
    setVisibleWidth(2048);
    runSplash();
    testing_support::FrameDriver frames(1.0f / 64);
    // 191 frames of 1/64 second are just under three seconds, and the next frame makes exactly
    // three. 1/64 has an exact binary form, so the sum carries no rounding error.
    frames.step(191);
    for (const char* name : SplashScene::kWorkFolders) EXPECT_FALSE(folder(name)) << name;
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"res"});

    frames.step(1);
    for (const char* name : SplashScene::kWorkFolders) EXPECT_TRUE(folder(name)) << name;
    const std::vector<std::string> paths = {"res", "course/base", writable()};
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);

    // Ten more seconds must leave the list as it is, with no path added twice.
    frames.step(64 * 10);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);
}

TEST_F(SplashSceneTest, ASplashThatIsGoneNeverContinues) {
    setVisibleWidth(2048);
    runSplash();
    testing_support::FrameDriver frames(1.0f / 64);
    frames.step(64);
    // The splash is replaced after one second. The frames that follow run well past the
    // three-second mark, so a timer that outlived its scene would have made the folders.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames.step(64 * 5);
    EXPECT_FALSE(folder("notice/"));
}

TEST_F(SplashSceneTest, WorkFoldersAlreadyThereAreLeftAsTheyAre) {
    // Writing the file also puts the notice folder in place before start-up runs. The text is read
    // back to show that the folder was not emptied or made anew.
    writeFile(writable() + "notice/notice_1.png", "kept");
    SplashScene::gameInit(false);
    for (const char* name : SplashScene::kWorkFolders) EXPECT_TRUE(folder(name)) << name;
    std::ifstream kept(writable() + "notice/notice_1.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
}

// What a kill leaves: a full copy of a save that never reached its rename, and a course install
// killed while the installed course was set aside (which once meant no course at all).
TEST_F(SplashSceneTest, StartUpClearsWhatAKillLeftHalfDone) {
    const std::string base = writable() + "course/base/";
    writeFile(base + "3/old.txt", "old");
    ASSERT_TRUE(sim::ZipWriter::write(base + "3.zip", {{"3/new.txt", "new"}}));
    // Lets the install go on while the course folder exists and kills it at the first step where
    // it is gone, which is after the old course was set aside and before the new one is in place.
    const auto killedAside = [&] {
        return std::filesystem::exists(base + "3") ? PackageInstall::Step::Go : PackageInstall::Step::Kill;
    };
    EXPECT_FALSE(PackageInstall::install(base + "3.zip", base, killedAside));
    // Makes sure the kill struck in that gap. Otherwise the checks below could pass without
    // anything having been repaired.
    ASSERT_FALSE(std::filesystem::exists(base + "3"));
    writeFile(writable() + "courseInfo.kel-inc.~Xy12Zw", std::string(2048, 'x'));

    SplashScene::gameInit(false);
    // Start-up carries the broken install forward: the new course is in place, the old one is
    // gone, and neither the staging folder nor the half-saved file remains.
    EXPECT_TRUE(std::filesystem::exists(base + "3/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(base + "3/old.txt"));
    EXPECT_FALSE(std::filesystem::exists(writable() + "courseInfo.kel-inc.~Xy12Zw"));
    EXPECT_FALSE(std::filesystem::exists(PackageInstall::stagingRoot()));
}

TEST_F(SplashSceneTest, AFolderThatCannotBeMadeDoesNotStopTheOthers) {
    // A file where the icon folder's parent should be.
    writeFile(writable() + "course", "not a folder");
    // The file blocks both folders below "course". The call must still return normally and go on
    // to make "notice/".
    SplashScene::gameInit(false);
    EXPECT_FALSE(folder("course/courseIcon/"));
    EXPECT_FALSE(folder("course/base/"));
    EXPECT_TRUE(folder("notice/"));
}

}  // namespace
