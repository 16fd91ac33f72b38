#pragma once

#include "course/ShareCardCore.h"
#include "engine/base/Value.h"
#include "ui/BaseCsbLayer.h"

// The older share editor: the share card of one course as the works list opens it. It takes its
// course through initOther, its title from the catalogue, shares without a capture and has no
// way on to the programming page; the rest is the share card's.
class ShareEdit : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/myShare2.csb";

    static ShareEdit* create();

    void initUI() override {}
    void initData() override;
    void initClick() override;

    // Binds the editor to a course and fills the card from its record.
    void initOther(int courseId);

    void closeEdit() { core.closeEdit(); }
    void openEdit() { core.openEdit(); }
    void initSex() { core.initSex(); }
    void refreshPhoto() { core.refreshPhoto(); }
    bool saveEdit() { return core.saveEdit(); }

    int getCourseId() const { return core.getCourseId(); }
    const engine::ValueMap& getCourseInfo() const { return courseInfo; }
    const ShareCardCore& getCore() const { return core; }

private:
    void share();

    engine::ValueMap courseInfo;
    ShareCardCore core{this};
};
