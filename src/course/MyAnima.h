#pragma once

#include "course/CourseGallery.h"

// The animation gallery ("res/csb/course/myAnima.csb"): each downloaded course's animation
// picture, 1000 wide; a tap plays the course's video with the course folder in front and the
// course's language-0 info.
class MyAnima : public CourseGallery {
public:
    static constexpr const char* kLayout = "res/csb/course/myAnima.csb";

    static MyAnima* create();
    void initData() override;

private:
    friend class BaseCsbLayer;
    MyAnima();
    void openCourse(int courseId) override;
};
