/*
 * Turns the pages found on the running scene into log lines by comparing each poll with what the
 * last one stored. attach() hands poll() to the log as a hook, and poll() runs the video half and
 * then the animation half, which share no state. Each half logs the closing of a remembered page
 * first, then an opening, then changes, so a page swapped between two polls gives both lines. A
 * change undone before the next poll leaves no line.
 */
#include "host/LessonWatch.h"

#include <cstdio>

#include "core/KelTool.h"
#include "course/CourseAnima.h"
#include "course/CoursePlayVideo.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"

namespace host {

namespace {

std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(value));
    return text;
}

// With a name, the node found by it must also be a T, or the result is null. Without one, only the
// scene's direct children are tried, and the first T wins.
template <class T>
T* findOnScene(const char* name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (name) return dynamic_cast<T*>(KelTool::getNodeByName(name, scene));
    for (engine::Node* child : scene->getChildren()) {
        if (auto* page = dynamic_cast<T*>(child)) return page;
    }
    return nullptr;
}

}  // namespace

LessonWatch::LessonWatch(EventLog& log) : log_(log) {}

// The hook captures this, so it has to be cleared before the object goes, and the log must outlive
// the watch.
LessonWatch::~LessonWatch() { detach(); }

void LessonWatch::attach() {
    log_.setPollHook(this, [this] { poll(); });
    attached_ = true;
}

void LessonWatch::detach() {
    if (!attached_) return;
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

CoursePlayVideo* LessonWatch::findVideo() { return findOnScene<CoursePlayVideo>(CoursePlayVideo::kName); }

CourseAnima* LessonWatch::findAnima() { return findOnScene<CourseAnima>(nullptr); }

const char* LessonWatch::stateName(engine::VideoPlayer::State state) {
    using State = engine::VideoPlayer::State;
    switch (state) {
        case State::Idle: return "idle";
        case State::Ready: return "ready";
        case State::Playing: return "playing";
        case State::Paused: return "paused";
        case State::Stopped: return "stopped";
        case State::Completed: return "completed";
        case State::Closed: return "closed";
    }
    return "unknown";
}

std::string LessonWatch::videoText(const CoursePlayVideo& page) {
    const engine::VideoPlayer* player = page.getPlayer();
    if (!player) return "no player";
    return std::string(stateName(player->getState())) + " at " + seconds(player->getPlayTime()) + " of " +
           seconds(player->getAllTime());
}

void LessonWatch::poll() {
    pollVideo();
    pollAnima();
}

void LessonWatch::pollVideo() {
    CoursePlayVideo* now = findVideo();
    // The weak pointer reads null once the page is destroyed and differs from now when another
    // page took its place; videoOpen_ tells both cases from having had no page at all.
    if (videoOpen_ && (!video_.get() || video_.get() != now)) {
        log_.add("video", "closed");
        video_ = nullptr;
        videoOpen_ = false;
    }
    if (!now || !now->getPlayer()) return;
    const engine::VideoPlayer* player = now->getPlayer();
    if (!videoOpen_) {
        video_ = now;
        videoOpen_ = true;
        // Its state follows on a line of its own (a player with nothing to play stays idle).
        videoState_ = engine::VideoPlayer::State::Idle;
        const std::string file = player->getFileName().empty() ? "no video file" : player->getFullPath();
        log_.add("video", "\"" + player->getTitle() + "\" opened: " + file + ", next " +
                              (player->isNextHidden() ? "hidden" : "shown"));
    }
    // A page first seen while playing therefore logs its opening and then "playing at ..." in the
    // same poll.
    if (player->getState() == videoState_) return;
    videoState_ = player->getState();
    log_.add("video", videoText(*now));
}

void LessonWatch::pollAnima() {
    CourseAnima* now = findAnima();
    if (animaOpen_ && (!anima_.get() || anima_.get() != now)) {
        log_.add("anima", "closed");
        anima_ = nullptr;
        animaOpen_ = false;
    }
    if (!now) return;
    if (!animaOpen_) {
        anima_ = now;
        animaOpen_ = true;
        // Both flags start from the page's present state, so the checks below stay quiet in the
        // opening poll; bars already hidden by then get no line.
        animaPaused_ = now->isPaused();
        barsHidden_ = now->areBarsHidden();
        log_.add("anima", "course " + std::to_string(now->getCourseId()) + " \"" + now->getCourseInfo().text("name") +
                              "\" opened" + (animaPaused_ ? ", paused" : ", playing"));
    }
    if (now->isPaused() != animaPaused_) {
        animaPaused_ = now->isPaused();
        log_.add("anima", std::string(animaPaused_ ? "paused" : "playing") + " at " + seconds(now->getRunTime()) +
                              " of " + seconds(now->getAllTime()));
    }
    if (now->areBarsHidden() != barsHidden_) {
        barsHidden_ = now->areBarsHidden();
        log_.add("anima", barsHidden_ ? "bars hidden" : "bars shown");
    }
}

}  // namespace host
