#pragma once

#include "course/ShareCardCore.h"
#include "engine/base/Value.h"
#include "ui/BaseCsbLayer.h"

// The share card of one course: the builder's name, sex, age, finish date, build time,
// description and photo. Editing mode until "finish" stores it (stage 4); saved mode, read-only,
// shares a capture of the card through the share chooser. "last" goes back to the course's
// programming page.
class CourseShare : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseShare.csb";
    static constexpr const char* kCaptureFile = "1.png";

    static CourseShare* create(int courseId, const engine::ValueMap& info);

    void initUI() override {}
    void initData() override;
    void initClick() override;
    void onEnter() override;

    virtual int getCourseId() const { return core.getCourseId(); }
    virtual void setCourseId(int id) { core.setCourseId(id); }
    virtual engine::ValueMap getCourseInfo() const { return courseInfo; }
    virtual void setCourseInfo(engine::ValueMap info) { courseInfo = std::move(info); }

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
    engine::ValueMap courseInfo;
    ShareCardCore core{this};
};
