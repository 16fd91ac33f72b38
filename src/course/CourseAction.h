#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "course/CourseActionData.h"
#include "course/CourseNodeData.h"
#include "course/DueList.h"
#include "engine/base/Value.h"
#include "engine/base/WeakPtr.h"
#include "engine/ui/Layout.h"

// Plays one stage of a course animation described by data: nodes (pictures, buttons, colour
// layers) that appear at their times and may leave later, and timed actions on them, each with an
// optional sound. The host owns the clock: it sets the run time, then calls updateAction().
//
// A description is a map of "fps", "stage" (first frame of each stage), "node", "timeline" and
// "alltime"; its times are frames. Loading a stage drops what starts before the stage's first
// frame. Nothing loads unless "fps" is a finite number above 0, the three lists are arrays and the
// stage is one of "stage"'s entries.
class CourseAction : public engine::ui::Layout {
public:
    static CourseAction* create();
    CourseAction() = default;
    bool init() override;

    virtual std::vector<CourseActionData> getTimeLine() const { return timeline_.waiting(); }
    virtual void setTimeLine(std::vector<CourseActionData> timeline) { timeline_.assign(std::move(timeline)); }
    virtual std::vector<CourseNodeData> getNodeList() const { return nodeList_.waiting(); }
    virtual void setNodeList(std::vector<CourseNodeData> nodes) { nodeList_.assign(std::move(nodes)); }
    virtual int getFps() const { return fps_; }
    virtual void setFps(int fps) { fps_ = fps; }
    virtual float getTimeFps() const { return timeFps_; }
    virtual void setTimeFps(float seconds) { timeFps_ = seconds; }
    virtual float getRunTime() const { return runTime_; }
    virtual void setRunTime(float seconds) { runTime_ = seconds; }
    float getAllTime() const { return allTime_; }
    int getStageStart() const { return stageStart_; }

    // Keys missing from the description are added to it with empty values, as its index operator
    // does. Returns whether the stage loaded.
    bool initData(engine::ValueMap& description, int stage);
    void initNodeData(const engine::ValueVector& nodes);
    void initActionData(const engine::ValueVector& actions);

    // Brings up the due nodes, then starts the due actions, at the run time set before.
    void updateAction(float dt);
    void initSprites();
    void initTimelines();

    void addCourseNode(CourseNodeData& node);
    void addCourseSprite(CourseNodeData& node);
    void addCourseButton(CourseNodeData& node);
    void addCourseLayerColor(CourseNodeData& node);
    void addTimeAction(CourseActionData& action);

    // Single kinds, as addTimeAction performs them.
    void moveAction(CourseActionData& action);
    void fadeAction(CourseActionData& action);
    void scaleAction(CourseActionData& action);
    void rotateAction(CourseActionData& action);
    void turnAction(CourseActionData& action);
    void changePng(CourseActionData& action);
    void allAction(CourseActionData& action);

    // Pauses the player, its sounds and every child but "pause", "reset" and "close".
    void pause() override;
    void resume() override;
    // Removes the children, stops the clock's timers and the effects, empties the timeline and
    // the run and all times, drops the player's listeners; the node list stays.
    void resetAll();
    // Removes the children.
    void initStage(int stage);
    void initButton() {}

private:
    engine::Node* targetOf(const CourseActionData& action) const;
    void setUpNode(engine::Node* node, const CourseNodeData& data, bool button);
    // Adds a node made for the description under its flag.
    void addFlagged(engine::Node* node, int z);
    void playSound(const CourseActionData& action);

    DueList<CourseActionData> timeline_;
    DueList<CourseNodeData> nodeList_;
    int fps_ = 0;
    float timeFps_ = 0.0f;
    float allTime_ = 0.0f;
    float runTime_ = 0.0f;
    int stageStart_ = 0;
    // The nodes made for each flag, in the order they came, so an action finds its node without a
    // walk over thousands of siblings.
    std::unordered_map<std::string, std::vector<engine::WeakPtr<engine::Node>>> byFlag_;
};
