#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/media/VideoPlayer.h"

class CourseAnima;
class CoursePlayVideo;

namespace host {

class EventLog;

// Tells the log what the lesson pages do, read from the running scene at every poll of the log:
// "video" lines for the course video (opened with its title, file and next control; each state
// its player reaches, with the times; closed) and "anima" lines for the animation page (opened,
// playing or paused with the run time, the bars leaving and back, closed).
class LessonWatch {
public:
    explicit LessonWatch(EventLog& log);
    ~LessonWatch();
    LessonWatch(const LessonWatch&) = delete;
    LessonWatch& operator=(const LessonWatch&) = delete;

    void attach();
    void detach();
    void poll();

    // The pages on the running scene; null when none is open.
    static CoursePlayVideo* findVideo();
    static CourseAnima* findAnima();
    // "idle", "ready", "playing", "paused", "stopped", "completed", "closed".
    static const char* stateName(engine::VideoPlayer::State state);
    // "05 Car", the position and length: "playing at 1.50 s of 12.00 s".
    static std::string videoText(const CoursePlayVideo& page);

private:
    void pollVideo();
    void pollAnima();

    EventLog& log_;
    bool attached_ = false;
    bool videoOpen_ = false;
    engine::WeakPtr<CoursePlayVideo> video_;
    engine::VideoPlayer::State videoState_ = engine::VideoPlayer::State::Idle;
    bool animaOpen_ = false;
    engine::WeakPtr<CourseAnima> anima_;
    bool animaPaused_ = true;
    bool barsHidden_ = false;
};

}  // namespace host
