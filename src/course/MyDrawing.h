#pragma once

#include "course/CourseGallery.h"

// The build gallery ("res/csb/course/myDrawing.csb"): each downloaded course's build picture at
// its own size; a tap opens the build manual view-only, with the course folder in front and no
// course id or info.
class MyDrawing : public CourseGallery {
public:
    static constexpr const char* kLayout = "res/csb/course/myDrawing.csb";

    static MyDrawing* create();
    // Also the title, at every page.
    void initBtnStage() override;

private:
    friend class BaseCsbLayer;
    MyDrawing();
    void openCourse(int courseId) override;
};
