#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/MainThreadQueue.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class ActionManager;
class AutoreleasePool;
class EventDispatcher;
class FontCache;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

// Owns the frame loop and the engine services (scheduler, action manager, event dispatcher,
// autorelease pool, texture cache, font cache, render view). A process-wide object that is never destroyed.
//
// One frame, mainLoop(dt): the tasks posted to the main thread, the scheduler (timers, update
// callbacks, then actions), a pending scene replacement, then the autorelease drain.
class Director {
public:
    // Used for the window size while no render view is set.
    static constexpr float kDefaultWidth = 2048.0f;
    static constexpr float kDefaultHeight = 1536.0f;

    static Director* getInstance();

    // Safe from any thread; the task runs at the start of the next frame.
    void postToMainThread(std::function<void()> task);
    // Whether posted tasks wait for the next frame (a network result handed over, not yet told).
    bool hasPostedTasks() const { return !mainThread_.empty(); }
    // Does nothing while the animation is stopped.
    void mainLoop(float dt);
    uint64_t frameCount() const { return frames_; }
    // The dt of the last frame stepped.
    float getDeltaTime() const { return deltaTime_; }

    // The first scene: entered at once (onEnter, then onEnterTransitionDidFinish).
    void runWithScene(Scene* scene);
    // Takes effect in the next frame step, after the scheduler: the old scene gets
    // onExitTransitionDidStart, onExit and cleanup, then the new one onEnter and, as there is no
    // transition, onEnterTransitionDidFinish right after. With no running scene it acts as runWithScene.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }

    // Recorded only: the process never exits here.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }

    // Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // Design-space sizes from the render view (2048 x 1536 without one).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    AutoreleasePool* getAutoreleasePool() const { return pool_.get(); }
    TextureCache* getTextureCache() const { return textureCache_; }
    // The renderer's fonts and glyphs.
    FontCache* getFontCache() const { return fontCache_.get(); }

    // For tests that need a second start in one process: drops the running and pending scenes,
    // every action, schedule and listener, the posted tasks, the textures, fonts and the render view, drains
    // the pool and restores the defaults (animation on, interval 1/60, stats off, frame count 0).
    void reset();

private:
    Director();
    ~Director();
    void applyNextScene();

    MainThreadQueue mainThread_;
    std::unique_ptr<AutoreleasePool> pool_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    TextureCache* textureCache_ = nullptr;
    std::unique_ptr<FontCache> fontCache_;
    GLView* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    uint64_t frames_ = 0;
    float deltaTime_ = 0.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool displayStats_ = false;
};

}  // namespace engine
