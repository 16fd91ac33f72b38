/*
 * Opens a course's video and animation pages on the running scene, then steers, checks and dumps
 * them. Both openers first call openCourse, which puts the course's folder in front and fills the
 * info the page is made from. Later commands hold no pointer to a page but ask LessonWatch for the
 * open one. A missing page is a failure for `video`, the state "closed" for `expect video` and a
 * short line in the dumps.
 */
#include "host/commands/LessonPageCommands.h"

#include <cstdio>
#include <string>

#include "course/CourseAnima.h"
#include "course/CourseFolder.h"
#include "course/CourseInfoMap.h"
#include "course/CoursePlayVideo.h"
#include "course/CourseScreens.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "host/HostApp.h"
#include "host/LessonWatch.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// As the course screens open a course's page: its folder first, then its info plist from there.
bool openCourse(const char* what, int courseId, CourseInfoMap& info, std::string& failure) {
    // Tested first, so that a command without a scene leaves the search paths as they were. The
    // same holds for a course that is not downloaded.
    if (!CommandSupport::runningScene()) {
        failure = std::string(what) + ": no running scene";
        return false;
    }
    if (!CourseFolder::isDownloaded(courseId)) {
        failure = std::string(what) + ": course " + std::to_string(courseId) + " is not downloaded";
        return false;
    }
    CourseFolder::putInFront(CourseFolder::path(courseId, true), true);
    // info is written only on the way to success; after a failure the caller's map is unchanged.
    // The file name is appended directly, so the path must end in a separator.
    info = CourseInfoMap::fromFile(CourseFolder::path(courseId, true) + "courseInfo.plist");
    return true;
}

// Both ways give a page with the same course and info; the operand only chooses who makes it. Its
// presence alone counts, its text is not read.
bool lessonVideo(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int courseId = CommandSupport::whole(command.args[1]);
    CourseInfoMap info;
    if (!openCourse("lesson video", courseId, info, failure)) return false;
    const bool hideNext = command.args.size() > 2;
    // The gallery's road goes through the opener, which hides next; no screen opens it with next.
    engine::Node* page = hideNext ? CourseScreens::getInstance()->video(courseId, info)
                                  : CoursePlayVideo::create(courseId, info);
    if (!page) {
        // Polled on this path too, so that what the attempt left for the log is not held back
        // until a later command.
        app.log().poll();
        failure = "lesson video: no video page came";
        return false;
    }
    // The scene is used without a test because openCourse has already refused to go on without
    // one.
    CommandSupport::runningScene()->addChild(page);
    app.log().poll();
    return true;
}

bool lessonAnima(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    const int courseId = CommandSupport::whole(command.args[1]);
    CourseInfoMap info;
    if (!openCourse("lesson anima", courseId, info, failure)) return false;
    CourseAnima* page = CourseAnima::create(courseId, info);
    if (!page) {
        failure = "lesson anima: the page could not be made";
        return false;
    }
    CommandSupport::runningScene()->addChild(page);
    // Adding the page does not start it here; this call does, and it comes once the page is in the
    // scene.
    page->scaleMax();
    app.log().poll();
    return true;
}

// Fails only when there is no page or the page has no player. Any word other than next, close and
// pause ends in resume, the fourth word its table row allows.
bool videoControl(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    CoursePlayVideo* page = LessonWatch::findVideo();
    engine::VideoPlayer* player = page ? page->getPlayer() : nullptr;
    if (!player) {
        failure = "video: no video open";
        return false;
    }
    const std::string& what = command.args[0];
    if (what == "next") {
        // simulateNextPressed returns false for a hidden control. That is logged and the command
        // still succeeds, so a scenario can press `next` on a page opened with `hide-next`.
        if (!player->simulateNextPressed()) app.log().add("video", "next: the control is hidden");
    } else if (what == "close") {
        player->simulateClosePressed();
    } else if (what == "pause") {
        player->pause();
    } else {
        player->resume();
    }
    app.log().poll();
    return true;
}

// The state's name must equal the wanted word exactly. A page without a player counts as "closed",
// just as no page does.
bool expectVideo(HostApp&, const ScenarioCommand& command, std::string& failure) {
    const std::string& wanted = command.args[1];
    CoursePlayVideo* page = LessonWatch::findVideo();
    const std::string state =
        page && page->getPlayer() ? LessonWatch::stateName(page->getPlayer()->getState()) : "closed";
    if (state == wanted) return true;
    // The page's details are added only when there is a page, giving for example "the video is
    // paused (...), expected completed".
    failure = "the video is " + state + (page ? " (" + LessonWatch::videoText(*page) + ")" : "") + ", expected " +
              wanted;
    return false;
}

// Only reads the player, through a const pointer, and never fails: a scenario may ask for the dump
// with no video open.
bool dumpVideo(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump video (line " << command.line << ")\n";
    CoursePlayVideo* page = LessonWatch::findVideo();
    const engine::VideoPlayer* player = page ? page->getPlayer() : nullptr;
    if (!player) {
        app.out() << "(no video open)\n";
    } else {
        const engine::Vec2 at = player->getPosition();
        const engine::Size size = player->getContentSize();
        char box[96];
        std::snprintf(box, sizeof box, "at (%.1f, %.1f), %.1f x %.1f", static_cast<double>(at.x),
                      static_cast<double>(at.y), static_cast<double>(size.width), static_cast<double>(size.height));
        app.out() << "course " << page->getCourseId() << ", title \"" << player->getTitle() << "\"\n";
        // An empty file name means there is nothing to resolve, so "(none)" is printed in place of
        // a full path.
        app.out() << "file " << (player->getFileName().empty() ? "(none)" : player->getFullPath()) << "\n";
        app.out() << LessonWatch::videoText(*page) << ", next " << (player->isNextHidden() ? "hidden" : "shown")
                  << ", controls shown " << player->getShowControlCount() << " times\n";
        app.out() << "player " << box << "\n";
    }
    app.out() << "---\n";
    app.out().flush();
    return true;
}

// The buffer serves two texts in turn, so each has to be written out before the next snprintf
// overwrites it. With no page open the dump still succeeds.
bool dumpAnima(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump anima (line " << command.line << ")\n";
    CourseAnima* page = LessonWatch::findAnima();
    if (!page) {
        app.out() << "(no animation open)\n";
    } else {
        char line[200];
        std::snprintf(line, sizeof line, "run time %.2f s, all time %.2f s, %.2f s a tick, %s",
                      static_cast<double>(page->getRunTime()), static_cast<double>(page->getAllTime()),
                      static_cast<double>(page->getTimeFps()), page->isPaused() ? "paused" : "playing");
        app.out() << "course " << page->getCourseId() << " \"" << page->getCourseInfo().text("name") << "\"\n";
        app.out() << line << "\n";
        // The line is left out when the page has no node of this name or the node is not a slider,
        // as the cast then gives null.
        if (auto* slider = dynamic_cast<engine::ui::Slider*>(page->getNodeByName("jindu"))) {
            app.out() << "jindu " << slider->getPercent() << " of " << slider->getMaxPercent() << "\n";
        }
        std::snprintf(line, sizeof line, "root scale %.2f%s, bars %s", static_cast<double>(page->getLayoutRoot()->getScale()),
                      page->getLayoutRoot()->isVisible() ? "" : " hidden", page->areBarsHidden() ? "hidden" : "shown");
        app.out() << line << "\n";
        // Looked up one by one, and a node the page lacks is skipped without a word, so fewer than
        // three lines is a valid result.
        for (const char* name : {"top", "bottom", "next"}) {
            engine::Node* node = page->getNodeByName(name);
            if (!node) continue;
            app.out() << "\"" << name << "\" " << CommandSupport::pointText(node->getPosition())
                      << (node->isVisible() ? "" : " hidden") << (node->getNumberOfRunningActions() ? " moving" : "")
                      << "\n";
        }
    }
    app.out() << "---\n";
    app.out().flush();
    return true;
}

}  // namespace

// In the two `lesson` rows the ID is args[1], after the command's second word; for `video` WHAT is
// args[0]. Handlers read by position, so a change to a row's operands needs the same change in its
// handler.
std::vector<CommandDef> LessonPageCommands::table() {
    return {
        {"lesson video", {"ID:I", "?HOW:hide-next"}, Phase::App, &lessonVideo, "1 hide-next",
         "opens course ID's video page (`CoursePlayVideo`) on the running scene as the course screens do: the "
         "course's folder first in the search paths, its info plist read from there; with `hide-next` through the "
         "course screens' opener (next hidden, as the animation gallery opens it). The player plays "
         "\"course_mv.mp4\" for `set video-duration` seconds. Fails when the course is not downloaded"},
        {"lesson anima", {"ID:I"}, Phase::App, &lessonAnima, "1",
         "opens course ID's animation page (`CourseAnima`) the same way, adds it and starts it (`scaleMax`: it grows "
         "for 0.5 s, plays 0.5 s later and its bars leave 2 s after that). Fails when the course is not downloaded"},
        {"video", {"WHAT:next|close|pause|resume"}, Phase::App, &videoControl, "close",
         "the open video's own controls: `next` (nothing when hidden: a `video` line says so), `close`, `pause`, "
         "`resume`. Fails when no video is open"},
    };
}

// `closed` is no player state but the word expectVideo itself puts in when there is no player to
// ask.
std::vector<CommandDef> LessonPageCommands::checks() {
    return {
        {"expect video", {"STATE:playing|paused|completed|closed"}, Phase::App, &expectVideo, "completed",
         "the video page's player is in STATE; `closed`: no video page is open"},
    };
}

// Neither dump takes operands or can fail, so both can be used at any point of a scenario.
std::vector<CommandDef> LessonPageCommands::dumps() {
    return {
        {"dump video", {}, Phase::App, &dumpVideo, "",
         "the open video page: course, title, the file played, state, time and length, next, how often the controls "
         "showed, the player's place and size"},
        {"dump anima", {}, Phase::App, &dumpAnima, "",
         "the open animation page: course and name, run and all time, tick, paused or playing, the slider, the "
         "root's scale, the bars and where \"top\", \"bottom\" and \"next\" stand"},
    };
}

}  // namespace host
