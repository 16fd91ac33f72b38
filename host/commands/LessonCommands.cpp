/*
 * Opens course pages on the running scene and plays a course animation timeline there. `lesson
 * timeline` puts a CourseAction and a TimelineClock side by side in the scene; from then on the
 * clock, while running, moves the player's run time on each frame and logs what started.
 * `timeline` and `dump timeline` find the two nodes again by name, so the scene itself holds the
 * state and no pointer is kept between commands. `lesson manual` stands apart: it prepares the
 * course's folder and info, then adds the manual page.
 */
#include "host/commands/LessonCommands.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/CommonManager.h"
#include "course/CourseAction.h"
#include "course/CourseFolder.h"
#include "course/CourseInfoMap.h"
#include "course/CourseScreens.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// These names are the only link between the commands and the nodes, and between the clock and its
// player, so no other child of the scene may use them.
constexpr const char* kTimeline = "hostTimeline";
constexpr const char* kTimelineClock = "hostTimelineClock";

// Two decimals and the unit, so 1.5 becomes "1.50 s"; snprintf cuts off what does not fit the
// buffer.
std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(value));
    return text;
}

// Exact comparison will do, because both sides are copies of entries from the same waiting list,
// taken just before and just after one update.
bool sameAction(const CourseActionData& a, const CourseActionData& b) {
    return a.time == b.time && a.flag == b.flag && a.title == b.title && a.actionFlag == b.actionFlag;
}

// The timeline player's clock, as its page keeps it: each frame the run time moves on by the
// frame, then the due nodes and actions start. A sibling of the player, so the player's own
// pause and reset leave it alone; it finds the player by name every frame.
class TimelineClock : public engine::Node {
public:
    // scheduleUpdate is what makes the engine call update every frame. The app is only pointed to,
    // so it has to outlive the clock.
    static TimelineClock* create(HostApp& app) {
        auto* clock = engine::createObject<TimelineClock>();
        if (clock) {
            clock->app_ = &app;
            clock->setName(kTimelineClock);
            clock->scheduleUpdate();
        }
        return clock;
    }
    void setRunning(bool running) { running_ = running; }
    bool isRunning() const { return running_; }

    void update(float dt) override {
        auto* player = getParent() ? dynamic_cast<CourseAction*>(getParent()->getChildByName(kTimeline)) : nullptr;
        if (!player || !running_) return;
        // Copied, not referred to, because updateAction takes entries out of the player's own list
        // and the old state is needed for the comparison below.
        const std::vector<CourseActionData> before = player->getTimeLine();
        const size_t nodesBefore = player->getNodeList().size();
        // The time moves on first, so that what falls due within this frame starts in this frame
        // and not in the next.
        player->setRunTime(player->getRunTime() + dt);
        player->updateAction(dt);
        const std::vector<CourseActionData> after = player->getTimeLine();
        // An unsigned difference, which counts rightly as long as updateAction only takes nodes
        // out of the list.
        const size_t nodesIn = nodesBefore - player->getNodeList().size();
        // A frame in which nothing came in or started writes no line.
        if (nodesIn == 0 && after.size() == before.size()) return;
        // The waiting list keeps its order, so what left it is what started.
        std::string started;
        size_t kept = 0;
        // Walks both lists with one index into the shorter. With A, B, C before and only B after,
        // A does not match B and counts as started, B matches and moves kept to 1, and C finds no
        // entry left and counts as started too.
        for (const CourseActionData& action : before) {
            if (kept < after.size() && sameAction(action, after[kept])) {
                ++kept;
                continue;
            }
            started += (started.empty() ? "" : ", ") + ("\"" + action.title + "\" on " + action.flag);
        }
        // Gives a line such as `1.50 s: 2 nodes in; started "walk" on cat`; the semicolon appears
        // only when both parts do.
        std::string line = seconds(player->getRunTime()) + ":";
        if (nodesIn) line += " " + std::to_string(nodesIn) + (nodesIn == 1 ? " node in" : " nodes in");
        if (!started.empty()) line += std::string(nodesIn ? ";" : "") + " started " + started;
        app_->log().add("timeline", line);
    }

private:
    HostApp* app_ = nullptr;
    // Starts as true, so a newly opened timeline plays without a `timeline resume`.
    bool running_ = true;
};

// An absolute path, or any path when no resource root is set, stays as it is. With the root
// "/data", "res/a.plist" becomes "/data/res/a.plist".
std::string fullPath(const HostApp& app, const std::string& file) {
    if (std::filesystem::path(file).is_absolute() || app.resourceRoot().empty()) return file;
    return (std::filesystem::path(app.resourceRoot()) / file).string();
}

// A missing scene or file fails before the old timeline is touched, so that one stays open. A
// description that loads nothing is no failure: the player and clock are still added and the log
// says "nothing loaded".
bool lessonTimeline(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        failure = "lesson timeline: no running scene";
        return false;
    }
    const std::string& file = command.args[1];
    const int stage = CommandSupport::whole(command.args[2]);
    const std::string path = fullPath(app, file);
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        failure = "lesson timeline: " + file + " cannot be read";
        return false;
    }
    // The page finds the description's pictures and sounds in its folder first.
    files->addSearchPath(std::filesystem::path(path).parent_path().string() + "/", true);
    engine::ValueMap description = files->getValueMapFromFile(path);

    // Both old nodes go before the new ones come, since a lookup by name could otherwise still
    // find the old pair. From here on a failure leaves no timeline open.
    if (engine::Node* old = scene->getChildByName(kTimeline)) old->removeFromParent();
    if (engine::Node* old = scene->getChildByName(kTimelineClock)) old->removeFromParent();
    CourseAction* player = CourseAction::create();
    TimelineClock* clock = TimelineClock::create(app);
    if (!player || !clock) {
        failure = "lesson timeline: the player could not be made";
        return false;
    }
    player->setName(kTimeline);
    const bool loaded = player->initData(description, stage);
    // The clock starts where the stage does, as its music does.
    if (loaded) player->setRunTime(static_cast<float>(player->getStageStart()) * player->getTimeFps());
    scene->addChild(player);
    // The clock looks for the player among its parent's children, so both must hang on the same
    // node.
    scene->addChild(clock);
    app.log().poll();
    if (loaded) {
        app.log().add("timeline", file + " stage " + std::to_string(stage) + ": " +
                                      std::to_string(player->getNodeList().size()) + " nodes, " +
                                      std::to_string(player->getTimeLine().size()) + " actions waiting, " +
                                      seconds(player->getTimeFps()) + " a frame, all time " +
                                      seconds(player->getAllTime()));
    } else {
        app.log().add("timeline", file + " stage " + std::to_string(stage) + ": nothing loaded");
    }
    return true;
}

// As the course screens open it: the course's folder in front, its localised info plist read from
// the folder itself; the build gallery's view-only manual gets neither id nor info.
bool lessonManual(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        failure = "lesson manual: no running scene";
        return false;
    }
    const int id = CommandSupport::whole(command.args[1]);
    // Only the presence of a second operand is tested, not its text.
    const bool viewOnly = command.args.size() > 2;
    if (!CourseFolder::isDownloaded(id)) {
        failure = "lesson manual: course " + command.args[1] + " is not downloaded";
        return false;
    }
    const std::string folder = CourseFolder::path(id, true);
    // Has to come before the manual is made, so that the files it asks for by name are looked up
    // in this course's folder first.
    CourseFolder::putInFront(folder, false);
    CourseInfoMap info;
    if (!viewOnly) {
        // The name is appended directly, so the folder path must end in a separator. In view-only
        // mode info stays empty.
        info = CourseInfoMap::fromFile(folder + CommonManager::getInstance()->getResByName("courseInfo", "plist"));
    }
    engine::Node* manual = CourseScreens::getInstance()->manual(viewOnly ? 0 : id, info, viewOnly);
    if (!manual) {
        app.log().poll();
        failure = "lesson manual: the manual could not be made";
        return false;
    }
    scene->addChild(manual);
    app.log().poll();
    return true;
}

// Needs both nodes, since pausing and resuming act on the player and the clock together.
bool timelineControl(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::Scene* scene = CommandSupport::runningScene();
    auto* player = scene ? dynamic_cast<CourseAction*>(scene->getChildByName(kTimeline)) : nullptr;
    auto* clock = scene ? dynamic_cast<TimelineClock*>(scene->getChildByName(kTimelineClock)) : nullptr;
    if (!player || !clock) {
        failure = "timeline: no timeline open (lesson timeline)";
        return false;
    }
    const std::string& what = command.args[0];
    if (what == "pause") {
        player->pause();
        // The player's pause does not reach its sibling. Were the clock left running, the run time
        // would go on and new actions would fall due during the pause.
        clock->setRunning(false);
        app.log().add("timeline", "paused at " + seconds(player->getRunTime()));
    } else if (what == "resume") {
        player->resume();
        clock->setRunning(true);
        app.log().add("timeline", "resumed at " + seconds(player->getRunTime()));
    } else {
        // The clock's running flag is left as it was, so after a `pause` a reset timeline still
        // stands until `resume`.
        player->resetAll();
        app.log().add("timeline", "reset: " + std::to_string(player->getNodeList().size()) + " nodes kept");
    }
    app.log().poll();
    return true;
}

// Never fails: with no timeline open it says so between the usual opening and closing lines. A
// player without a clock is shown as paused, as nothing moves its time on.
bool dumpTimeline(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump timeline (line " << command.line << ")\n";
    engine::Scene* scene = CommandSupport::runningScene();
    auto* player = scene ? dynamic_cast<CourseAction*>(scene->getChildByName(kTimeline)) : nullptr;
    auto* clock = scene ? dynamic_cast<TimelineClock*>(scene->getChildByName(kTimelineClock)) : nullptr;
    if (!player) {
        app.out() << "(no timeline open)\n";
    } else {
        app.out() << "run time " << seconds(player->getRunTime()) << ", all time " << seconds(player->getAllTime())
                  << ", " << seconds(player->getTimeFps()) << " a frame, stage from frame " << player->getStageStart()
                  << (clock && clock->isRunning() ? "" : ", paused") << "\n";
        app.out() << "waiting: " << player->getNodeList().size() << " nodes, " << player->getTimeLine().size()
                  << " actions\n";
        for (engine::Node* child : player->getChildren()) {
            char pose[160];
            std::snprintf(pose, sizeof pose, "(%.1f, %.1f) scale %.2f rotation %.1f opacity %d",
                          static_cast<double>(child->getPositionX()), static_cast<double>(child->getPositionY()),
                          static_cast<double>(child->getScale()), static_cast<double>(child->getRotation()),
                          static_cast<int>(child->getOpacity()));
            app.out() << "\"" << child->getName() << "\" z " << child->getLocalZOrder() << " " << pose
                      << (child->isVisible() ? "" : " hidden")
                      << (child->getNumberOfRunningActions() ? " moving" : "") << "\n";
        }
    }
    app.out() << "---\n";
    app.out().flush();
    return true;
}

}  // namespace

// `timeline` is a single word, so its WHAT is args[0]; the operands of the two `lesson` commands
// begin at args[1].
std::vector<CommandDef> LessonCommands::table() {
    return {
        {"lesson manual", {"ID:C", "?MODE:view-only"}, Phase::App, &lessonManual, "1 view-only",
         "opens course ID's build manual (`CourseManual`) on the running scene through the course screens' opener, "
         "as they open it: the course folder in front of the search paths, the course's localised info plist read "
         "from it; `view-only` opens the build gallery's view instead (no id, no info, no `next`, a guide of "
         "three pages). The manual's enter reads the model file. Fails when the course is not downloaded or no "
         "manual can be made"},
        {"lesson timeline", {"FILE:W", "STAGE:I"}, Phase::App, &lessonTimeline, "res/scenarios/timeline/demo.plist 1",
         "opens a course animation timeline (`CourseAction`) on the running scene, replacing one opened before: the "
         "description plist FILE (absolute or relative to the resource root), its folder first in the search paths, "
         "stage STAGE, its clock at the stage's first frame. From the next frame on, each frame moves its run time on by the frame, then starts what is "
         "due: a `timeline` line names what came in and started. Prints `timeline FILE stage N: ...` with what "
         "waits, or `nothing loaded` for a description that cannot play. Fails when FILE does not exist"},
        {"timeline", {"WHAT:pause|resume|reset"}, Phase::App, &timelineControl, "pause",
         "the open timeline: `pause` stops its clock, actions and sounds; `resume` goes on; `reset` is its "
         "`resetAll` (children, timers and waiting actions gone, the node list kept). Fails when none is open"},
    };
}

std::vector<CommandDef> LessonCommands::dumps() {
    return {
        {"dump timeline", {}, Phase::App, &dumpTimeline, "",
         "the open timeline: run and all time, the frame's length, the stage's first frame, `paused`, what waits; then each of its "
         "children: name, z, position, scale, rotation, opacity, `hidden`, `moving` while it runs actions"},
    };
}

}  // namespace host
