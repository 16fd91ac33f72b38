#include "course/CoursePlayVideo.h"

CoursePlayVideo* CoursePlayVideo::create() { return engine::createObject<CoursePlayVideo>(); }

bool CoursePlayVideo::init() {
    if (!engine::Layer::init()) return false;
    setName(kName);
    return true;
}

void CoursePlayVideo::exit() { removeFromParent(); }
