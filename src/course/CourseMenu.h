#pragma once

#include <functional>
#include <memory>
#include <string>

#include "course/CourseInfoMap.h"
#include "ui/BaseCsbLayer.h"

class CourseGuide;
class KelHttpClient;
namespace engine::ui {
class Button;
class ListView;
}  // namespace engine::ui

// The course browser's main screen ("res/csb/course/courseMain.csb"): the catalogue as a grid of
// course tiles, three to a row, then one course at a time: its detail (title, description,
// picture, start) and its stage buttons. The bottom bar opens the handbooks and the galleries. On
// entry it asks the server for the catalogue and rebuilds the grid when it comes; on its first
// showing it runs the course menu guide.
//
// Views: the list (course id 0), a course's detail, its stages (stage number 1). A course opened
// puts its folder in front of the file lookups and reads its localised info plist and pictures
// from that folder (a file the course lacks is missing, not another course's of the same name); a
// read that arrives once the menu is gone, or for a course no longer open, is dropped.
class CourseMenu : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseMain.csb";

    static CourseMenu* create();
    ~CourseMenu() override;

    void initUI() override;
    void initData() override;
    void initClick() override;
    void onEnter() override;

    // Rebuilds the tile grid from the catalogue; entries with an id below 1 get no tile.
    void initList();
    // Opens the course whose id is in the course id field.
    void initCourseInfo();
    // The stage buttons of the open course.
    void startCourse(int stage);
    // The guide driver: shows the guide's steps 1, 2, 4 and 5 in turn, then ends it.
    void initGuide();

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int id) { courseId_ = id; }
    virtual int getStageNum() const { return stageNum_; }
    virtual void setStageNum(int stage) { stageNum_ = stage; }

    const CourseInfoMap& getCourseInfo() const { return courseInfo_; }
    int getGuideStep() const { return guideStep_; }
    CourseGuide* getGuide() const { return guide_; }

private:
    friend class BaseCsbLayer;
    CourseMenu() = default;
    void onCourseListLoaded(int code);
    void onCourseInfo(const std::string& bytes);
    void onReturn();
    void showView(bool list, bool detail, bool stages);

    int courseId_ = 0;
    int stageNum_ = 0;
    CourseInfoMap courseInfo_;
    int guideStep_ = 1;
    CourseGuide* guide_ = nullptr;
    engine::ui::Button* list_ = nullptr;
    engine::ui::Button* anime_ = nullptr;
    engine::ui::Button* program_ = nullptr;
    engine::ui::Button* build_ = nullptr;
    engine::ui::Button* share_ = nullptr;
    engine::ui::Button* search_ = nullptr;
    engine::ui::ListView* listView_ = nullptr;
    engine::ui::Button* courseAnime_ = nullptr;
    engine::ui::Button* courseProgram_ = nullptr;
    engine::ui::Button* courseBuild_ = nullptr;
    engine::ui::Button* courseShare_ = nullptr;
    std::shared_ptr<KelHttpClient> pendingClient_;
    std::function<void(int)> courseListCallback_;
    // Moves with every course opened and every return, so a late info read knows it is stale.
    unsigned openSerial_ = 0;
};
