#pragma once

#include <functional>
#include <string>

#include "ui/BaseCsbLayer.h"

// The share card's photo chooser: camera (mode 1) or gallery (mode 2). "ok" asks the platform to
// write the picture as "course_share_<course id>.png" in the writable folder and hands it a copy
// of callBack, which learns later whether a picture came; the chooser closes at once.
class PhotoChoice : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/photoChoice.csb";
    static constexpr int kCamera = 1;
    static constexpr int kGallery = 2;

    static PhotoChoice* create();
    // The photo's file name for a course.
    static std::string fileName(int courseId);

    void initUI() override;
    void initClick() override;

    virtual int getCourseId() const { return courseId; }
    virtual void setCourseId(int id) { courseId = id; }

    void initOther(int mode);
    int getMode() const { return mode; }

    std::function<void(bool)> callBack;

private:
    int courseId = 0;
    int mode = kCamera;
};
