#pragma once

#include "course/CourseInfoMap.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Text;
}

// The programming stage of one course ("res/csb/course/courseProgram.csb"): the course's name,
// its programming task and the animated tip from the course folder; operate drives the built
// robot with the joystick once the robot checks pass, start opens the programming screen on the
// course's tutorial, last goes back to the build manual. Modal; it keeps no state beyond the
// course id and a copy of the course's info.
class CourseProgram : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseProgram.csb";

    // Null when the layout does not load.
    static CourseProgram* create(int courseId, CourseInfoMap info);

    void initUI() override;
    void initData() override;
    void initClick() override;

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int id) { courseId_ = id; }
    virtual CourseInfoMap getCourseInfo() const { return courseInfo_; }
    virtual void setCourseInfo(CourseInfoMap info) { courseInfo_ = std::move(info); }

    // Hides last and next. Nothing calls it.
    void hideStage();

    // "<writable>course/base/<id>/course_a3.gif".
    static std::string tipPath(int courseId);
    // The programming screen slid in on the course's tutorial: the running scene's
    // "ProgrammingMainLayer" when there is one, else a new one added to it. Null when none can be
    // made.
    static class ProgrammingMainLayer* openProgramming(int courseId);

private:
    CourseProgram() = default;
    // The robot checks in order; the first that fails asks the system and stops.
    void operate();
    // The joystick added to the running scene above the page, which stays open beneath.
    void openJoystick();

    engine::ui::Text* title_ = nullptr;
    engine::ui::Text* description_ = nullptr;
    int courseId_ = 0;
    CourseInfoMap courseInfo_;
};
