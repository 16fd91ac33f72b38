/*
 * Owns the engine's services and drives them frame by frame, along with the scenes. Each mainLoop
 * call runs posted tasks, then the scheduler, then a pending scene change, and finally drains the
 * autorelease pool. The first scene enters at once, while a replacement waits in nextScene_ until
 * the frame's updates are over. The director holds a reference to the running scene, the pending
 * scene and the view, and every switch must keep these counts balanced.
 */
#include "engine/base/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/renderer/FontCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit may call back into the services.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : pool_(std::make_unique<AutoreleasePool>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      textureCache_(new TextureCache()),
      fontCache_(std::make_unique<FontCache>()) {
    // Actions are stepped by the scheduler, so mainLoop needs no separate call for them.
    scheduler_->scheduleUpdate(actionManager_, Scheduler::PRIORITY_ACTIONS, false);
}

Director::~Director() = default;

void Director::postToMainThread(std::function<void()> task) { mainThread_.post(std::move(task)); }

void Director::mainLoop(float dt) {
    if (!animating_) return;
    deltaTime_ = dt;
    mainThread_.runPending();
    scheduler_->update(dt);
    // Switching after the updates keeps the old scene from being torn down in the middle of its
    // own scheduled callbacks.
    applyNextScene();
    pool_->clear();
    ++frames_;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    if (runningScene_) {
        log("Director::runWithScene: a scene is running; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so a replaceScene call from there is queued rather than started at once.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Retaining first matters when the same scene is already pending, since the release below
    // could otherwise drop its last reference.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::applyNextScene() {
    if (!nextScene_) return;
    Scene* old = runningScene_;
    Scene* next = nextScene_;
    // Cleared before the callbacks, so a scene they ask for stays queued for the next frame.
    nextScene_ = nullptr;
    if (old == next) {
        next->release();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // The reference taken by replaceScene passes on to runningScene_, so there is no second
    // retain.
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (old) old->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size(kDefaultWidth, kDefaultHeight);
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(kDefaultWidth, kDefaultHeight); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::reset() {
    if (nextScene_) {
        Scene* next = nextScene_;
        // The pointer is cleared first, so code run by the scene's destructor no longer finds it
        // here.
        nextScene_ = nullptr;
        next->release();
    }
    if (runningScene_) {
        Scene* old = runningScene_;
        // The scene leaves while actions, scheduler and listeners are still in place, as its exit
        // callbacks may use them.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        runningScene_ = nullptr;
        old->release();
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    mainThread_.clear();
    setOpenGLView(nullptr);
    pool_->clear();
    textureCache_->removeAllTextures();
    fontCache_->reset();
    frames_ = 0;
    deltaTime_ = 0.0f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    endRequested_ = false;
    displayStats_ = false;
}

}  // namespace engine
