/*
 * Drives a course page from its growing entrance to the build manual that replaces it. create
 * stores the course id and info before loading the layout, and scaleMax must follow, since it
 * makes the layout visible and clears paused_. From then on the timer set up in initClick calls
 * update, which adds to runTime_ and calls openManual once kHandOver is reached, while the next
 * button gets there directly. barsHidden_ ties touches to the sliding bars: while it is set, a tap
 * on the page or on a bound button only calls showBlack, which a second later calls hideBlack
 * again.
 */
#include "course/CourseAnima.h"

#include <algorithm>
#include <new>

#include "core/KelTool.h"
#include "core/VoiceManager.h"
#include "core/Voice_Type.h"
#include "course/CourseScreens.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kShown = 1386.0f;     // the top bar's y while shown
constexpr float kTopHidden = 1536.0f;
constexpr float kBottomHidden = -150.0f;
// The way each bar travels: 1536 - 1386 for the top one, 0 - (-150) for the bottom one. Dividing a
// remaining distance by it gives the share of the slide still to go.
constexpr float kBarStep = 150.0f;
constexpr int kShowingTag = 0x616e;   // the page's wait before the shown bars leave again

float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

}  // namespace

CourseAnima* CourseAnima::create(int courseId, const CourseInfoMap& info) {
    auto* page = new (std::nothrow) CourseAnima();
    if (!page) return nullptr;
    page->paused_ = true;
    page->setCourseId(courseId);
    // Id and info go in before the layout loads, because initUI builds the title from them.
    page->setCourseInfo(info);
    if (!page->initCsb(kLayout) || !page->init()) {
        // Not yet autoreleased at this point, so a failed page has to be deleted by hand.
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

void CourseAnima::initUI() {
    const float w = visibleWidth();
    layoutRoot->setScale(0.01f);
    layoutRoot->setVisible(false);
    play_ = dynamic_cast<engine::ui::Button*>(getNodeByName("play"));
    scale_ = dynamic_cast<engine::ui::Button*>(getNodeByName("scale"));
    next_ = dynamic_cast<engine::ui::Button*>(getNodeByName("next"));
    title_ = dynamic_cast<engine::ui::Text*>(getNodeByName("title"));
    // These three move with the visible left edge. With a parent 2048 wide and a visible width of
    // 1600 they go 1024 - 800 = 224 to the right. The shift is added to the current position, so a
    // second run would move them again.
    for (engine::Node* node : {static_cast<engine::Node*>(play_), static_cast<engine::Node*>(title_),
                               static_cast<engine::Node*>(scale_)}) {
        if (!node || !node->getParent()) continue;
        node->setPositionX(node->getPositionX() + node->getParent()->getContentSize().width * 0.5f - w * 0.5f);
    }
    // The mirror case for the right edge: at a visible width of 1600 the button moves 800 - 1024 =
    // -224, that is, to the left.
    if (next_) next_->setPositionX(next_->getPositionX() + w * 0.5f - 1024.0f);
    jindu_ = dynamic_cast<engine::ui::Slider*>(getNodeByName("jindu"));
    if (jindu_) jindu_->setPercent(0);
    if (title_) title_->setString(KelTool::intToString(courseId_) + " " + info_.text("name"));
    setIsPause(true);
}

void CourseAnima::initData() {
    setTimeFps(0.01f);
    setRunTime(0.0f);
}

void CourseAnima::initClick() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (touchListener) {
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            if (barsHidden_) showBlack();
            // Returning true claims the touch, and with swallowing on, nothing below the page
            // receives it.
            return true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    }
    bind(next_, &CourseAnima::nextTapped);
    bind(play_, &CourseAnima::playTapped);
    bind(scale_, &CourseAnima::scaleTapped);
    setIsPause(true);
    // The timer runs from the start, but update returns at once while paused_ is set, so no time
    // is counted before scaleMax has finished.
    schedule([this](float dt) { update(dt); }, 0.01f, kTimer);
}

void CourseAnima::bind(engine::ui::Button* button, void (CourseAnima::*tapped)()) {
    if (!button) return;
    button->addClickEventListener([this, tapped](engine::Ref*) {
        VoiceManager::getInstance()->playVoice(VOICE_KEY_PRESS, false);
        // A button takes its touch itself, so the check in the page's listener is repeated here.
        // The first tap only brings the bars back; the button's own action works again once
        // showBlack's wait has cleared barsHidden_.
        if (barsHidden_) {
            showBlack();
            return;
        }
        (this->*tapped)();
    });
}

void CourseAnima::nextTapped() { openManual(); }

void CourseAnima::playTapped() {
    // Restarts the 2 s wait on each tap, whether it pauses or resumes, because hideBlack cancels
    // the bars' pending actions first.
    hideBlack();
    if (!paused_) {
        setIsPause(true);
    } else if (allTime_ > 0.0f) {
        // Resumes past the length too (the page runs on to the hand-over); refused only before
        // the first running tick has given the length.
        setIsPause(false);
    }
}

void CourseAnima::scaleTapped() {
    hideBlack();
    scaleMin();
}

void CourseAnima::openManual() {
    engine::Node* manual = CourseScreens::getInstance()->manual(courseId_, info_, false);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!manual || !scene) return;
    scene->addChild(manual);
    // Comes last: the removal can destroy the page, so no member may be used after it. With the
    // manual already added, the scene is not left without either of them.
    removeFromParent();
}

void CourseAnima::scaleMax() {
    layoutRoot->setVisible(true);
    // Grows for 0.5 s and rests for another 0.5 s before the run time starts, so playing begins a
    // second after the call.
    layoutRoot->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(0.5f),
                                                   engine::CallFunc::create([this] {
                                                       setIsPause(false);
                                                       hideBlack();
                                                   })));
}

void CourseAnima::scaleMin() {
    layoutRoot->runAction(engine::ScaleTo::create(0.5f, 0.01f));
    // The search paths stay: emptying them would lose "res" and the course folders.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { removeFromParent(); })));
}

void CourseAnima::setIsPause(bool paused) {
    paused_ = paused;
    if (!play_) return;
    if (paused) {
        play_->loadTextures(kPlayPicture, kPausePicture, "");
    } else {
        play_->loadTextures(kPausePicture, kPlayPicture, "");
    }
}

// Slides the bars and the next button out after 2 s. Without any one of the three nodes it does
// nothing, and barsHidden_ keeps its value.
void CourseAnima::hideBlack() {
    engine::Node* top = getNodeByName("top");
    engine::Node* bottom = getNodeByName("bottom");
    if (!top || !bottom || !next_) return;
    // Also drops a pending callback that would set barsHidden_, so each call starts the wait
    // afresh.
    for (engine::Node* node : {top, bottom, static_cast<engine::Node*>(next_)}) node->stopAllActions();
    const float w = visibleWidth();
    const float nextHidden = w * 0.5f + 1065.0f;
    // One duration for all three, the smallest of their own. Fully shown, both bars give 150 / 150
    // * 0.5 = 0.5 s and the next button (1065 - 983) / 150 * 0.5, about 0.27 s, so all take 0.27
    // s. The outer max keeps it from going negative when a node is already past its goal.
    const float d = std::max(0.0f, std::min({(kTopHidden - top->getPositionY()) / kBarStep * 0.5f,
                                             (bottom->getPositionY() + kBarStep) / kBarStep * 0.5f,
                                             (nextHidden - next_->getPositionX()) / kBarStep * 0.5f}));
    top->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                            engine::CallFunc::create([this] { barsHidden_ = true; }),
                                            engine::MoveTo::create(d, engine::Vec2(1024.0f, kTopHidden))));
    bottom->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                               engine::MoveTo::create(d, engine::Vec2(1024.0f, kBottomHidden))));
    next_->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                              engine::MoveTo::create(d, engine::Vec2(nextHidden, 768.0f))));
}

void CourseAnima::showBlack() {
    engine::Node* top = getNodeByName("top");
    engine::Node* bottom = getNodeByName("bottom");
    if (!top || !bottom || !next_) return;
    for (engine::Node* node : {top, bottom, static_cast<engine::Node*>(next_)}) node->stopAllActions();
    const float w = visibleWidth();
    const float nextShown = w * 0.5f + 983.0f;
    // Again the smallest duration counts. From fully hidden the bottom bar decides with -150 / 150
    // * -0.2 = 0.2 s; once it stands at 0 the duration is 0 and the nodes are placed at once.
    const float d = std::max(0.0f, std::min({(top->getPositionY() - 9.24f) * 0.2f,
                                             bottom->getPositionY() / kBarStep * -0.2f,
                                             (next_->getPositionX() - nextShown) / kBarStep * 0.5f}));
    top->runAction(engine::MoveTo::create(d, engine::Vec2(1024.0f, kShown)));
    bottom->runAction(engine::MoveTo::create(d, engine::Vec2(1024.0f, 0.0f)));
    next_->runAction(engine::MoveTo::create(d, engine::Vec2(nextShown, 768.0f)));
    // This wait belongs to the page, so stopping the bars' actions does not end it. Removing it by
    // tag lets a repeated touch restart the second instead of leaving two callbacks pending.
    stopActionByTag(kShowingTag);
    auto* later = engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
                                               // Until this runs barsHidden_ stays true, so taps in
                                               // that second still only show the bars. hideBlack
                                               // then adds its own 2 s, and the bars begin to leave
                                               // about 3 s after the touch.
                                               barsHidden_ = false;
                                               hideBlack();
                                           }));
    later->setTag(kShowingTag);
    runAction(later);
}

void CourseAnima::hideStage() {
    // Only hides the button. next_ stays set, because showBlack and hideBlack refuse to work
    // without it.
    if (next_) next_->setVisible(false);
}

void CourseAnima::update(float dt) {
    if (paused_) return;
    // The length is given here, on the first tick that is not paused; playTapped takes a length of
    // 0 as a sign that no such tick has happened.
    if (allTime_ <= 0.0f) {
        setAllTime(kAllTime);
        if (jindu_) jindu_->setMaxPercent(50);
    }
    setRunTime(runTime_ + dt);
    if (runTime_ < kHandOver) {
        if (jindu_) jindu_->setPercent(static_cast<int>(runTime_ / allTime_));
        return;
    }
    // Pausing comes first, since openManual may remove the page. If no manual comes, the pause
    // keeps the next ticks from trying again; runTime_ stays past kHandOver, so pressing play
    // makes one more attempt.
    setIsPause(true);
    openManual();
}

// Pauses the node and leaves paused_ alone, so the page's own play state is the same after resume.
void CourseAnima::pause() { BaseCsbLayer::pause(); }

void CourseAnima::resume() { BaseCsbLayer::resume(); }

void CourseAnima::onExit() {
    // Frames go before textures: a cached frame holds on to its texture, which counts as unused
    // only after the frame is gone.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    BaseCsbLayer::onExit();
}
