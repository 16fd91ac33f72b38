#pragma once

#include "course/CourseInfoMap.h"
#include "course/ShareCardCore.h"
#include "ui/BaseCsbLayer.h"

// The share card of one course: the builder's name, sex, age, finish date, build time,
// description and photo. Editing mode until "finish" stores it (stage 4); saved mode, read-only,
// shares a capture of the card through the share chooser. "last" goes back to the course's
// programming page.
class CourseShare : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseShare.csb";
    static constexpr const char* kCaptureFile = "1.png";

    static CourseShare* create(int courseId, const CourseInfoMap& info);
    // Makes the course screens' share-card opener make this card; run at start-up.
    static void registerOpener();

    void initUI() override {}
    void initData() override;
    void initClick() override;
    void onEnter() override;

    virtual int getCourseId() const { return core.getCourseId(); }
    virtual void setCourseId(int id) { core.setCourseId(id); }
    virtual CourseInfoMap getCourseInfo() const { return courseInfo; }
    virtual void setCourseInfo(CourseInfoMap info) { courseInfo = std::move(info); }

    void closeEdit() { core.closeEdit(); }
    void openEdit() { core.openEdit(); }
    void initSex() { core.initSex(); }
    void refreshPhoto() { core.refreshPhoto(); }
    bool saveEdit() { return core.saveEdit(); }
    void hideStage();
    const ShareCardCore& getCore() const { return core; }

    // Captures "all" into the writable folder's "1.png", then opens the share chooser; a capture
    // that cannot be saved ends it there (logged).
    void share();

private:
    CourseInfoMap courseInfo;
    ShareCardCore core{this};
};
