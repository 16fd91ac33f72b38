#pragma once

#include <set>
#include <string>
#include <vector>

#include "course/BuildStageListener.h"
#include "course/CourseInfoMap.h"
#include "ui/BaseCsbLayer.h"

class CourseBuildAction;
class ManualGuide;

namespace engine {
class Camera;
class Event;
class Touch;
}  // namespace engine
namespace engine::ui {
class Button;
class Slider;
class Text;
class Widget;
}  // namespace engine::ui

// A course's build-instruction screen ("res/csb/course/courseManual.csb", node "courseManual"):
// the 3D build viewer under "bg" with the controls around it — the step counter, the slider
// "jindu" and its knob "btn" (82 slider units between x 490 and 1570, percent 10 to 91), the step
// buttons "s1" and "s2", the part's handbook icon with its count, "return", and "next" on to the
// programming page. The index counts from 0: index i shows viewer step i + 1, the index equal to
// the total the finished model. The controls, the guide and the handbook page opened from the icon
// stand on the manual's interface camera (flag 4, above the stage's). A first opening lays the
// guide over it.
class CourseManual : public BaseCsbLayer, public BuildStageListener {
public:
    static constexpr const char* kLayout = "res/csb/course/courseManual.csb";
    static constexpr const char* kName = "courseManual";
    // Stored true once the guide ended; it then stays away.
    static constexpr const char* kGuideFlag = "manualGuide";
    static constexpr unsigned short kInterfaceMask = 4;
    static constexpr float kKnobLeft = 490.0f;
    static constexpr float kKnobRight = 1570.0f;
    static constexpr int kSliderUnits = 81;
    static constexpr int kSliderLow = 10;
    static constexpr int kSliderHigh = 91;

    // Null when the layout does not load or init fails.
    static CourseManual* create();
    // What the course screens open: a manual for the course and its info, or the view-only one of
    // the build gallery (`hideStage`, id and info left as they are). Not added.
    static CourseManual* open(int courseId, const CourseInfoMap& info, bool viewOnly);
    // Sets CourseScreens' manual opener to `open`.
    static void registerOpener();

    // Records the opening, lets the viewer read its model file, then the counter.
    void onEnter() override;
    void onExit() override;
    void initUI() override;
    void initData() override;
    void initClick() override;

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int id) { courseId_ = id; }
    virtual CourseInfoMap getCourseInfo() const { return courseInfo_; }
    virtual void setCourseInfo(CourseInfoMap info) { courseInfo_ = std::move(info); }

    // The build gallery's view: no "last" and "next", a guide of three pages.
    void hideStage();
    // Knob and slider to the index, then shows it.
    void initStage(int index);
    // Nothing calls it.
    void initAllStage(int total);
    // Hides the tip's background; the tip itself is never shown.
    void showTips(const std::string& tips) override;
    // The parts-list entry of a handbook key ("" hides its name plate).
    void initIconInfo(const std::string& key) override;
    // The guide's next hole and ending, one call per page.
    void initGuide();

    int getIndex() const { return index_; }
    int getTotal() const { return total_; }
    CourseBuildAction* getViewer() const { return viewer_; }
    ManualGuide* getGuide() const { return guide_; }
    bool isGuideShowing() const { return guideShowing_; }
    bool isStageHidden() const { return stageHidden_; }
    int getGuidePage() const { return guidePage_; }
    engine::Camera* getInterfaceCamera() const { return camera_; }
    // The icon's picture as last loaded ("" before any).
    const std::string& getIconPicture() const { return iconPicture_; }

private:
    friend class BaseCsbLayer;
    CourseManual() = default;

    int readTotal();
    void writeCounter();
    // Viewer step index + 1; no viewer, nothing.
    void showIndex();
    // With no steps nothing can be stepped through: every control off.
    void disableControlsWithoutSteps();
    void setEnabled(engine::ui::Widget* widget, bool enabled);
    void onSlider(int type);
    void onKnobMoved();
    // A slider or knob value held to 0 ... total, the step button at the end reached disabled.
    double heldToSteps(double v);
    void stepBack();
    void stepOn();
    void endGuide();
    void forwardMoves(const std::vector<engine::Touch*>& touches, engine::Event* event);

    int index_ = 0;
    int total_ = 0;
    CourseBuildAction* viewer_ = nullptr;
    engine::ui::Button* icon_ = nullptr;
    engine::ui::Text* count_ = nullptr;
    engine::ui::Text* counter_ = nullptr;
    engine::ui::Text* tip_ = nullptr;
    engine::Node* tipBackground_ = nullptr;
    engine::ui::Widget* knob_ = nullptr;
    engine::ui::Slider* slider_ = nullptr;
    engine::ui::Button* nextStep_ = nullptr;
    engine::ui::Button* previousStep_ = nullptr;
    int courseId_ = 0;
    CourseInfoMap courseInfo_;
    ManualGuide* guide_ = nullptr;
    bool guideShowing_ = false;
    bool stageHidden_ = false;
    int guidePage_ = 0;
    engine::Camera* camera_ = nullptr;
    std::string iconPicture_;
    // Touches the manual's own catch-all listener claimed: only their moves reach the viewer.
    std::set<int> claimed_;
};
