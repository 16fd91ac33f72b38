/*
 * Exercises the director's frame: posted tasks, then timers, then a waiting scene change, with
 * stopping, screen sizes and a full reset tested besides. Tests go through the shared director and
 * either call its main loop directly or use the frame driver. Scene callbacks write to a shared
 * log, which shows their order across two scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scheduler.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/FrameDriver.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

std::vector<std::string> gLog;

// Writes each lifecycle call to the log before passing it on, so the log has the order in which
// calls arrive, and the base class still does its work.
class LoggedScene : public engine::Scene {
public:
    static LoggedScene* create(const std::string& name) {
        auto* s = engine::createObject<LoggedScene>();
        s->setName(name);
        return s;
    }
    void onEnter() override {
        gLog.push_back(getName() + ":enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        gLog.push_back(getName() + ":entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        gLog.push_back(getName() + ":exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        gLog.push_back(getName() + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        gLog.push_back(getName() + ":cleanup");
        Scene::cleanup();
    }
};

}  // namespace

TEST(Director, SceneReplacementRunsAfterTheSchedulerOfTheNextFrame) {
    Director* director = Director::getInstance();
    testing_support::FrameDriver frames;
    LoggedScene* splash = LoggedScene::create("splash");
    director->runWithScene(splash);
    EXPECT_EQ(gLog, (std::vector<std::string>{"splash:enter", "splash:entered"}));
    EXPECT_EQ(director->getRunningScene(), splash);

    gLog.clear();
    engine::WeakPtr<LoggedScene> weakSplash(splash);
    // replaceScene() only notes the new scene: splash owns the running timer and must survive
    // until the callback returns, so it is still the running scene here.
    splash->scheduleOnce([&](float) {
        gLog.push_back("gameInit");
        director->replaceScene(LoggedScene::create("home"));
        EXPECT_EQ(director->getRunningScene(), splash);
    }, 3.0f, "gameInit");
    // 3 s are 192 frames. The timer fires in the last one and the change follows in that same
    // frame, so no further step is needed.
    frames.stepSeconds(3.0f);
    // The old scene leaves and is cleaned up completely before the new one enters, so the two are
    // not active together.
    EXPECT_EQ(gLog, (std::vector<std::string>{"gameInit", "splash:exitStart", "splash:exit", "splash:cleanup",
                                              "home:enter", "home:entered"}));
    EXPECT_EQ(director->getRunningScene()->getName(), "home");
    EXPECT_TRUE(weakSplash.expired());
}

TEST(Director, PostedTasksRunFirstInTheNextFrame) {
    Director* director = Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    std::vector<std::string> order;
    scene->schedule([&](float) { order.push_back("timer"); }, "t");
    // Posts from another thread. The join makes sure the task is queued before the frame starts
    // and that no other thread is left when order is written.
    std::thread worker([&] { director->postToMainThread([&] { order.push_back("task"); }); });
    worker.join();
    director->mainLoop(1.0f / 64);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "timer"}));
}

TEST(Director, AStoppedLoopDoesNothingUntilStarted) {
    Director* director = Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    director->stopAnimation();
    // A stopped loop returns before timers and before the frame count, so this call leaves no
    // trace.
    director->mainLoop(1.0f / 64);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->frameCount(), 0u);
    director->startAnimation();
    director->mainLoop(1.0f / 64);
    EXPECT_EQ(ticks, 1);
    director->end();
    EXPECT_TRUE(director->isEndRequested());
}

TEST(Director, FixedHeightDesignFollowsTheFrame) {
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    // With no view there is still a size to lay out with.
    EXPECT_EQ(director->getVisibleSize(), Size(2048, 1536));

    // The visible height stays at 1536 and the width follows the shape of the frame: for 1024 by
    // 768 the scale is 768 / 1536 = 0.5, so the width is 1024 / 0.5 = 2048.
    struct Case {
        Size frame;
        Size visible;
    };
    const Case cases[] = {
        {{2730, 1536}, {2730, 1536}},
        {{1920, 1080}, {2731, 1536}},  // ceil(1920 / (1080 / 1536))
        {{1024, 768}, {2048, 1536}},
        {{2048, 1536}, {2048, 1536}},
    };
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2730, 1536));
    director->setOpenGLView(view);
    // Set once; the loop changes only the frame size, and the visible size has to follow without
    // another call.
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    for (const Case& c : cases) {
        view->setFrameSize(c.frame.width, c.frame.height);
        EXPECT_EQ(director->getVisibleSize(), c.visible);
        EXPECT_EQ(director->getWinSize(), c.visible);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2());
    }
    // The last case left a width of 2048, so the wide frame is set again to tell the view's size
    // from the default.
    view->setFrameSize(2730, 1536);
    // Without a size the layer covers the visible area; with one it keeps what it was given.
    EXPECT_EQ(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200))->getContentSize(), Size(2730, 1536));
    EXPECT_EQ(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 800, 800)->getContentSize(), Size(800, 800));
    EXPECT_EQ(view->getViewName(), "orrin");
}

TEST(Director, ResetDropsEverythingForASecondStart) {
    Director* director = Director::getInstance();
    director->setOpenGLView(engine::GLView::create("orrin"));
    director->setDisplayStats(true);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::WeakPtr<engine::Scene> weakScene(scene);
    scene->schedule([](float) {}, "t");
    director->getEventDispatcher()->addCustomEventListener("x", [](engine::EventCustom*) {});
    director->mainLoop(1.0f / 64);
    // Must be dropped by the reset. If it stayed in the queue, the main loop call below would run
    // it and fail the test.
    director->postToMainThread([] { FAIL() << "posted before the reset"; });
    // Never shown or retained, it leaves an entry in the pool for the reset to clear.
    engine::Scene::create();  // in the pool

    testing_support::EngineReset::run();
    EXPECT_TRUE(weakScene.expired());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->frameCount(), 0u);
    EXPECT_EQ(director->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director->getAutoreleasePool()->size(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->listenerCount(engine::EventListener::Type::CUSTOM, "x"), 0u);
    // Runs with no scene and no view, which the loop has to bear between a reset and the next
    // start.
    director->mainLoop(1.0f / 64);

    // The second start works like the first; actions still step.
    director->runWithScene(engine::Scene::create());
    EXPECT_NE(director->getRunningScene(), nullptr);
}
