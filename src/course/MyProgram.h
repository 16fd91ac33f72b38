#pragma once

#include <vector>

#include "net/CourseListInfo.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
}  // namespace engine::ui

// The program gallery ("res/csb/course/myProgram.csb"): one course at a time of the downloaded
// courses with a programming stage, its name and a drawing of its sample program
// ("pro_sample.json", display-only blocks in the node "proSampleNode" under "icon"); start opens
// the programming screen on the shown course's tutorial.
class MyProgram : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/myProgram.csb";
    static constexpr const char* kSampleNode = "proSampleNode";

    static MyProgram* create();

    void initUI() override;
    void initData() override;
    void initClick() override;

    // Shows course `info`, the one at the current page.
    void initOther(const CourseListInfo& info);

    int getPage() const { return page_; }
    int getCourseId() const { return courseId_; }
    const std::vector<CourseListInfo>& getCourses() const { return courses_; }

private:
    MyProgram() = default;
    friend class BaseCsbLayer;
    void turnTo(int page);

    engine::ui::Text* name_ = nullptr;
    engine::ui::Button* last_ = nullptr;
    engine::ui::Button* next_ = nullptr;
    engine::ui::ImageView* icon_ = nullptr;
    std::vector<CourseListInfo> courses_;
    int courseId_ = 0;
    int page_ = 0;
};
