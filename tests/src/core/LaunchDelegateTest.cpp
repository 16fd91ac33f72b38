/*
 * Runs LaunchDelegate against the engine's singletons and then reads back what it left in them:
 * the crash reporter's recorded calls, the director's view, scene and timing, and the file search
 * paths. That state outlives a single test, so the fixture clears the reporter on both sides and
 * empties the search paths first. Apart from the surface test, each test launches first and checks
 * afterwards.
 */
#include <string>
#include <vector>

#include "AppCoreFixture.h"
#include "core/LaunchDelegate.h"
#include "engine/app/CrashReporter.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/FontCache.h"
#include "shell/SplashScene.h"

namespace {

class LaunchDelegateTest : public AppCoreFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the steps added here run while
        // its environment stands.
        AppCoreFixture::SetUp();
        engine::CrashReporter::getInstance()->reset();
        // With no paths to begin with, a launch must leave exactly "res", which lets the test
        // compare the whole list.
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    void TearDown() override {
        engine::CrashReporter::getInstance()->reset();
        AppCoreFixture::TearDown();
    }
};

TEST_F(LaunchDelegateTest, SurfaceAsksForFullColourDepthAndStencilWithoutMultisampling) {
    LaunchDelegate delegate;
    delegate.configureSurface();
    const auto& attrs = delegate.getGLContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    // Compared with a default-constructed value rather than a number, so the test only asks that
    // the launch leaves this setting alone.
    EXPECT_EQ(attrs.multisamplingCount, engine::Application::GLContextAttrs().multisamplingCount);
}

TEST_F(LaunchDelegateTest, LaunchSetsUpTheEngineInOrderAndRunsTheSplash) {
    AppSettings::getInstance()->setCrashReporterId("0123456789");
    AppSettings::getInstance()->setRenderFonts({"/fonts/a.ttf"});
    auto* director = engine::Director::getInstance();
    // Both values are deliberately unlike those expected after the launch, so the checks below
    // can't pass on leftovers: true must become false, and 0.5 must become 1/60.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);

    LaunchDelegate delegate;
    EXPECT_TRUE(delegate.onLaunch());

    const auto& calls = engine::CrashReporter::getInstance()->calls();
    // An ASSERT, because the lines below index both entries. Their order counts: the channel has
    // to be set before the reporter starts.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, engine::CrashReporter::Call::SetChannel);
    EXPECT_EQ(calls[0].text, "android_cn");
    EXPECT_EQ(calls[1].kind, engine::CrashReporter::Call::Start);
    EXPECT_EQ(calls[1].text, "0123456789");
    EXPECT_TRUE(calls[1].flag);

    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "orrin");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1536.0f);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"res"});
    // The cast gives null for a different scene as well as for none at all.
    EXPECT_NE(dynamic_cast<SplashScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(director->getFontCache()->getFallbackFonts(), std::vector<std::string>{"/fonts/a.ttf"});
}

TEST_F(LaunchDelegateTest, AnExistingRenderViewIsKeptAndTheVisibleWidthFollowsTheScreen) {
    auto* director = engine::Director::getInstance();
    // The screen is exactly as high as the design height of 1536, so the scale is 1 and the whole
    // width of 2730 should be visible.
    engine::GLView* screen = engine::GLView::createWithRect("platform", engine::Rect(0, 0, 2730, 1536));
    director->setOpenGLView(screen);

    LaunchDelegate delegate;
    delegate.onLaunch();

    EXPECT_EQ(director->getOpenGLView(), screen);
    EXPECT_EQ(screen->getViewName(), "platform");
    EXPECT_EQ(director->getVisibleSize().width, 2730.0f);
    EXPECT_EQ(director->getVisibleSize().height, 1536.0f);
}

TEST_F(LaunchDelegateTest, TheSearchPathIsAppendedBehindExistingOnes) {
    // Replaces the empty list from SetUp, so the test can tell appending from overwriting or
    // putting in front.
    engine::FileUtils::getInstance()->setSearchPaths({"first"});
    LaunchDelegate delegate;
    delegate.onLaunch();
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"first", "res"}));
}

TEST_F(LaunchDelegateTest, BackgroundStopsTheFrameLoopAndForegroundStartsIt) {
    LaunchDelegate delegate;
    delegate.onLaunch();
    auto* director = engine::Director::getInstance();
    // One frame runs first, which shows the loop is alive and gives a count to compare with.
    director->mainLoop(1.0f / 64);
    const uint64_t before = director->frameCount();

    delegate.onBackground();
    EXPECT_FALSE(director->isAnimating());
    director->mainLoop(1.0f / 64);
    EXPECT_EQ(director->frameCount(), before);

    delegate.onForeground();
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop(1.0f / 64);
    // Exactly one more: the call made while in the background is not caught up later.
    EXPECT_EQ(director->frameCount(), before + 1);
}

}  // namespace
