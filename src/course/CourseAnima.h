#pragma once

#include <string>

#include "course/CourseInfoMap.h"
#include "ui/BaseCsbLayer.h"

namespace engine {
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

// A course's animation, full screen: the title and the shrink button on a top bar, play/pause and
// the progress slider on a bottom bar, "next" at the right edge. It keeps its own run time on a
// 0.01 s timer; the bars slide away while it plays and come back on a touch. It opens by growing
// from a speck (scaleMax) and closes by shrinking; at the end, or on "next", the course's build
// manual takes its place. Play toggles, except while the length is still unknown (before the
// first running tick).
class CourseAnima : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/course/courseAnima.csb";
    static constexpr const char* kPlayPicture = "res/ui/course/course/course_quanping_play.png";
    static constexpr const char* kPausePicture = "res/ui/course/course/course_quanping_pause.png";
    static constexpr const char* kTimer = "actironRun";
    // The length every animation is given on its first running tick, and when the manual takes over.
    static constexpr float kAllTime = 5.0f;
    static constexpr float kHandOver = 5000.0f;

    // Invisible and paused until scaleMax(); null when the layout does not load.
    static CourseAnima* create(int courseId, const CourseInfoMap& info);

    void initUI() override;
    void initData() override;
    void initClick() override;

    virtual int getCourseId() const { return courseId_; }
    virtual void setCourseId(int courseId) { courseId_ = courseId; }
    virtual CourseInfoMap getCourseInfo() const { return info_; }
    virtual void setCourseInfo(CourseInfoMap info) { info_ = std::move(info); }
    virtual float getTimeFps() const { return timeFps_; }
    virtual void setTimeFps(float seconds) { timeFps_ = seconds; }
    virtual float getAllTime() const { return allTime_; }
    virtual void setAllTime(float seconds) { allTime_ = seconds; }
    virtual float getRunTime() const { return runTime_; }
    virtual void setRunTime(float seconds) { runTime_ = seconds; }

    void scaleMax();
    // Shrinks and removes the page; the search paths stay as they are.
    void scaleMin();
    // The flag and the play button's pictures (play while paused, pause while playing).
    void setIsPause(bool paused);
    bool isPaused() const { return paused_; }
    // The bars in, then out again a second later; out after a 2 s wait.
    void showBlack();
    void hideBlack();
    bool areBarsHidden() const { return barsHidden_; }
    void hideStage();
    void initStageBtn() {}

    void update(float dt) override;
    void pause() override;
    void resume() override;
    void onExit() override;

private:
    CourseAnima() = default;
    void bind(engine::ui::Button* button, void (CourseAnima::*tapped)());
    void nextTapped();
    void playTapped();
    void scaleTapped();
    // The build manual for the course in the page's place; the page stays when none comes.
    void openManual();

    engine::ui::Slider* jindu_ = nullptr;
    bool paused_ = true;
    int courseId_ = 0;
    CourseInfoMap info_;
    float timeFps_ = 0.0f;
    float allTime_ = 0.0f;
    float runTime_ = 0.0f;
    bool barsHidden_ = false;
    engine::ui::Button* scale_ = nullptr;
    engine::ui::Button* play_ = nullptr;
    engine::ui::Button* next_ = nullptr;
    engine::ui::Text* title_ = nullptr;
};
