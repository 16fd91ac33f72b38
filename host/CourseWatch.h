#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/base/WorkProgress.h"
#include "engine/scene/Node.h"

namespace host {

class EventLog;
class ProgressLine;

// What the host tells of the course browser:
// - course downloads, from the content store's task observer, through the progress line, named
//   after their task: "download courseItem3 started", its quarters, then "done" once the package
//   is in place or "failed (REASON)", REASON the transfer's (as for any download) or why the
//   package was refused. The engine's own reports of the package file (its transfer, its
//   unpacking) are taken in and not shown apart;
// - the course screens on the running scene: "screen CourseMenu opened", "... closed", noticed
//   after each frame and command, and "screen CoursePlayVideo unavailable" for a page whose opener
//   is not set yet; on the topmost build manual, its counter and guide page as they change:
//   "screen CourseManual step 6/10", "screen CourseManual step 1/10, guide page 2 of 4".
// It also keeps what the host's `server catalogue` made: which courses have a programming stage.
class CourseWatch {
public:
    CourseWatch(EventLog& log, ProgressLine& progress) : log_(log), progress_(progress) {}
    ~CourseWatch();
    CourseWatch(const CourseWatch&) = delete;
    CourseWatch& operator=(const CourseWatch&) = delete;

    void attach();
    void detach();

    // True when the engine's report belongs to a course download, which tells it itself.
    bool takesWork(const engine::WorkProgress::Report& report);
    // Logs the course screens that came onto the running scene or left it.
    void pollScreens();

    // The course ids the host's catalogue offers, with their programming flag.
    std::map<int, bool>& programmable() { return programmable_; }

private:
    void pollManual();

    struct Seen {
        engine::WeakPtr<engine::Node> node;
        std::string screen;  // empty for nodes that are not course screens
    };

    EventLog& log_;
    ProgressLine& progress_;
    bool attached_ = false;
    // A course download's package file, with its task's name and the transfer's reason to fail.
    struct Package {
        std::string task;
        std::string reason;
    };
    std::map<std::string, Package> packages_;
    std::vector<Seen> seen_;
    std::map<int, bool> programmable_;
    engine::WeakPtr<engine::Node> manual_;
    std::string manualState_;
};

}  // namespace host
