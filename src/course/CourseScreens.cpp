/*
 * Runs the opener set for the requested page and passes its result through told, which treats an
 * opener that was not set just like one that returned null.
 */
#include "course/CourseScreens.h"

#include "engine/base/Log.h"

CourseScreens* CourseScreens::getInstance() {
    static CourseScreens* instance = new CourseScreens();
    return instance;
}

engine::Node* CourseScreens::told(const char* screen, engine::Node* page) {
    if (!page) engine::log("CourseScreens: no %s page", screen);
    if (observer_) {
        // The call goes through a copy, so an observer that replaces or clears itself by
        // setObserver does not destroy the function while it is running.
        Observer observer = observer_;
        observer(screen, page != nullptr);
    }
    return page;
}

engine::Node* CourseScreens::manual(int courseId, const CourseInfoMap& info, bool viewOnly) {
    return told(kManual, manualOpener_ ? manualOpener_(courseId, info, viewOnly) : nullptr);
}

engine::Node* CourseScreens::video(int courseId, const CourseInfoMap& info) {
    return told(kVideo, videoOpener_ ? videoOpener_(courseId, info) : nullptr);
}

engine::Node* CourseScreens::shareCard(int courseId, const CourseInfoMap& info) {
    return told(kShareCard, shareCardOpener_ ? shareCardOpener_(courseId, info) : nullptr);
}
