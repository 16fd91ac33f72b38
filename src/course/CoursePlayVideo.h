#pragma once

#include "course/CourseInfoMap.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// A course's video, "course_mv.mp4" from the course's folder (first in the search paths), full
// screen, named "playView" while it is open. The player's own controls pause, resume and close it;
// its "next" leads on to the course's build manual. Background music pauses while the page is on
// the scene, and every touch only shows the player's controls.
class CoursePlayVideo : public engine::Layer {
public:
    static constexpr const char* kName = "playView";
    static constexpr const char* kVideoFile = "course_mv.mp4";

    // Runs init() once the id and a copy of the info are in; null when init fails.
    static CoursePlayVideo* create(int courseId, const CourseInfoMap& info);
    // CourseScreens' video opener: the page with its next control hidden. Set at start-up.
    static void registerOpener();

    CoursePlayVideo();
    bool init() override;

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int courseId) { courseId_ = courseId; }
    virtual CourseInfoMap getCourseInfo() const { return info_; }
    virtual void setCourseInfo(CourseInfoMap info) { info_ = std::move(info); }

    // The player at the middle of the visible size, the visible height tall; the file, the title
    // ("05 name"), the touch listener and the player's events.
    void initUI();
    void hideNext();
    // Closes through the player, which reports close and so removes the page.
    void exit();
    // The build manual for the same course in place of the page; nothing for course 0, or when
    // no manual comes.
    void nextClick();

    void onEnter() override;
    void onExit() override;

    engine::VideoPlayer* getPlayer() const { return player_; }
    // What the player's listener does with each event type; unknown types do nothing.
    void onPlayerEvent(engine::VideoPlayer::EventType type);

private:
    int courseId_ = 0;
    CourseInfoMap info_;
    engine::VideoPlayer* player_ = nullptr;  // a child: the scene graph owns it
};
