/*
 * Wraps a single player node in a layer and lets that player's events decide what happens to the
 * page. The course id and info go in before init, since the title is composed from both. From then
 * on onPlayerEvent is the centre: close removes the page, and next swaps it for the build manual
 * through nextClick. onEnter and onExit bracket its time on the scene, where they handle the music
 * and the listeners.
 */
#include "course/CoursePlayVideo.h"

#include <new>

#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseScreens.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/media/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "platform/DataTolstatService.h"

CoursePlayVideo::CoursePlayVideo() { setName(kName); }

CoursePlayVideo* CoursePlayVideo::create(int courseId, const CourseInfoMap& info) {
    auto* page = new (std::nothrow) CoursePlayVideo();
    if (!page) return nullptr;
    page->setCourseId(courseId);
    page->setCourseInfo(info);
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    // Only a page whose init succeeded reaches the autorelease pool; the failure path above
    // deletes it directly, which would release it twice if it were already pooled.
    page->autorelease();
    return page;
}

void CoursePlayVideo::registerOpener() {
    CourseScreens::getInstance()->setVideoOpener([](int courseId, const CourseInfoMap& info) -> engine::Node* {
        CoursePlayVideo* page = create(courseId, info);
        // Only pages made through the opener lose the next control; one made by calling create
        // directly keeps it.
        if (page) page->hideNext();
        return page;
    });
}

bool CoursePlayVideo::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void CoursePlayVideo::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A missing "name" reads as empty and is kept so in the page's copy.
    if (info_.values().count("name") == 0) info_.set("name", engine::Value(""));
    player_ = engine::VideoPlayer::create();
    if (player_) {
        // Half the visible size, not the visible rectangle's centre.
        player_->setPosition(engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
        player_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The width follows from the visible height alone, at about 2.28 to 1: a height of 1536
        // gives a box 3500 wide, whatever the visible width is. With the centre anchor, any excess
        // runs over both sides equally.
        player_->setContentSize(engine::Size(visible.height * 3500.0f / 1536.0f, visible.height));
        addChild(player_);
        auto* files = engine::FileUtils::getInstance();
        // The bare file name is resolved through the search paths, so the course's folder has to
        // be in front before the page is made. When nothing is found the player gets no source,
        // and the rest of the page is still built.
        if (files->isFileExist(files->fullPathForFilename(kVideoFile))) player_->setFileName(kVideoFile);
        player_->setTitle(KelTool::intToString(courseId_) + " " + info_.text("name"));
    }

    auto* touches = engine::EventListenerTouchOneByOne::create();
    if (touches) {
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            if (player_) player_->showControl();
            // Returning true claims the touch, and with swallowing on it does not travel on to
            // listeners beneath the page.
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    }
    if (player_) {
        player_->addEventListener([this](engine::Ref*, engine::VideoPlayer::EventType type) { onPlayerEvent(type); });
    }
}

void CoursePlayVideo::onPlayerEvent(engine::VideoPlayer::EventType type) {
    using Type = engine::VideoPlayer::EventType;
    switch (type) {
        case Type::PLAYING:
            // The player is used without a check because initUI attaches this handler only when it
            // has one; a direct call with PLAYING needs a player too.
            engine::log("alltime = %f, playtime = %f", static_cast<double>(player_->getAllTime()),
                        static_cast<double>(player_->getPlayTime()));
            break;
        case Type::PAUSED: break;
        case Type::STOPPED: engine::log("stop"); break;
        case Type::COMPLETED: engine::log("COMPLETED"); break;
        case Type::NEXT:
            engine::log("Next");
            nextClick();
            break;
        case Type::CLOSE:
            engine::log("close");
            // Removal drops the parent's hold on the page and may free it, so no member is touched
            // afterwards.
            removeFromParent();
            break;
        default: break;
    }
}

void CoursePlayVideo::hideNext() {
    if (player_) player_->hideNext();
}

void CoursePlayVideo::exit() {
    if (player_) {
        player_->exit();
    } else {
        // No player to report close: the page closes itself.
        removeFromParent();
    }
}

void CoursePlayVideo::nextClick() {
    if (courseId_ == 0) return;
    VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
    engine::Node* manual = CourseScreens::getInstance()->manual(courseId_, info_, false);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a manual the page stays: the user is not left on nothing.
    if (!manual || !scene) return;
    scene->addChild(manual);
    removeFromParent();
}

void CoursePlayVideo::onEnter() {
    DataTolstatService::getInstance()->recordCalculateEvent("course_play", courseId_);
    // The music pauses before the base call brings the children, the player among them, on to the
    // scene.
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    engine::Layer::onEnter();
}

void CoursePlayVideo::onExit() {
    engine::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    // Takes away the touch listener, which initUI adds once and onEnter does not add again, so a
    // page that has left the scene is replaced by a new one rather than put back.
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Layer::onExit();
}
