#pragma once

#include <string>
#include <vector>

#include "net/CourseListInfo.h"
#include "ui/BaseCsbLayer.h"

namespace engine::ui {
class Button;
class PageView;
}  // namespace engine::ui

// What the animation and build galleries share: one page per downloaded course, in catalogue
// order, paged by last and next, each page a button of a picture from the course folder whose tag
// is the course id. The course list is built once, when the gallery is made. Opening and every
// page turn empty the search-resolution order again.
class CourseGallery : public BaseCsbLayer {
public:
    void initUI() override;
    void initClick() override;

    // Fills the course list and the page view.
    void initList();
    // Last and next for the current page.
    virtual void initBtnStage();

    int getPage() const { return page_; }
    const std::vector<CourseListInfo>& getCourses() const { return courses_; }
    // The button of the shown page, null without courses.
    engine::ui::Button* shownButton() const;
    // The gallery screens' "return": the close sound and the screen gone; kept as far from the left
    // edge on a screen wider than the 2048 design.
    static void initReturn(BaseCsbLayer* screen);

protected:
    struct Design {
        const char* picture;     // the file in the course folder
        float pageWidth, pageHeight;
        bool scaleTo1000;        // the picture shown 1000 wide
        bool scrollAfterStage;   // initBtnStage before the page view scrolls (the build gallery)
    };
    explicit CourseGallery(const Design& design) : design_(design) {}
    // A tap on the page of course `courseId`.
    virtual void openCourse(int courseId) = 0;

    engine::ui::Button* last_ = nullptr;
    engine::ui::Button* next_ = nullptr;

private:
    void turnTo(int page);

    Design design_;
    int page_ = 0;
    std::vector<CourseListInfo> courses_;
    engine::ui::PageView* pages_ = nullptr;
};
