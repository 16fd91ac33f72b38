/*
 * Feeds course activity into the log along two routes: callbacks from the download manager and the
 * course screens as things happen, and a poll hook that compares the running scene's children with
 * those remembered in seen_. The download callback and takesWork() meet in packages_, keyed by
 * package path: Start adds the entry, takesWork() may store a failure reason in it, and End uses
 * that reason and erases the entry. The callbacks capture this, so detach() has to clear them
 * before the object goes, which the destructor sees to.
 */
#include "host/CourseWatch.h"

#include <algorithm>

#include "course/CourseManual.h"
#include "course/CourseScreens.h"
#include "course/ManualGuide.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "host/EventLog.h"
#include "host/NodeQuery.h"
#include "host/ProgressLine.h"
#include "net/DownLoaderManager.h"

namespace host {

namespace {

// The course browser's screens and the pages they open.
const char* const kScreens[] = {"CourseMenu",    "CourseProgram", "CourseBook",      "CourseBookList",
                                "CourseBookShow", "MyAnima",       "MyDrawing",       "MyProgram",
                                "CourseManual",  "CoursePlayVideo", "CourseShare",    "JoystickLayer"};

// Gives the first name in kScreens that the node's class matches. An empty result marks a node
// that is watched without being logged.
std::string screenOf(const engine::Node* node) {
    for (const char* screen : kScreens) {
        if (NodeQuery::isClass(node, screen)) return screen;
    }
    return std::string();
}

}  // namespace

CourseWatch::~CourseWatch() { detach(); }

void CourseWatch::attach() {
    using Report = DownLoaderManager::TaskReport;
    DownLoaderManager::getInstance()->setTaskObserver([this](const Report& report) {
        switch (report.phase) {
            case Report::Phase::Start:
                packages_[report.packagePath] = Package{report.name, std::string()};
                progress_.begin(report.name, "download " + report.name, "bytes", -1);
                break;
            case Report::Phase::Progress:
                progress_.advance(report.name, report.received, report.expected);
                break;
            case Report::Phase::End: {
                // Copied before the lookup, since the stored reason may replace it and the entry
                // is gone after the erase.
                std::string reason = report.reason;
                auto it = packages_.find(report.packagePath);
                if (it != packages_.end()) {
                    // A transfer error reads as the engine tells any download's.
                    if (!report.unpackFailed && !it->second.reason.empty()) reason = it->second.reason;
                    packages_.erase(it);
                }
                progress_.end(report.name, report.ok, reason);
                break;
            }
        }
    });
    CourseScreens::getInstance()->setObserver([this](const std::string& screen, bool available) {
        if (!available) log_.add("screen", screen + " unavailable");
    });
    log_.setPollHook(this, [this] { pollScreens(); });
    attached_ = true;
}

void CourseWatch::detach() {
    if (!attached_) return;
    DownLoaderManager::getInstance()->setTaskObserver(nullptr);
    CourseScreens::getInstance()->setObserver(nullptr);
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

// Matches from Start until End erases the entry. Successful reports are claimed too, so the caller
// can keep them from being shown twice; of several failures the first one's outcome stays.
bool CourseWatch::takesWork(const engine::WorkProgress::Report& report) {
    auto it = packages_.find(report.id);
    if (it == packages_.end()) return false;
    if (report.phase == engine::WorkProgress::Phase::End && !report.ok && it->second.reason.empty()) {
        it->second.reason = report.outcome;
    }
    return true;
}

// Departures are logged before arrivals, so a screen replaced between two polls reads as closed,
// then opened. With no running scene, all remembered screens count as closed.
void CourseWatch::pollScreens() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Gone, or no longer on the running scene.
    for (auto it = seen_.begin(); it != seen_.end();) {
        engine::Node* node = it->node.get();
        // Being alive is not enough: a node someone still holds after its removal from the scene
        // has another parent or none, and counts as closed.
        if (node && scene && node->getParent() == scene) {
            ++it;
            continue;
        }
        if (!it->screen.empty()) log_.add("screen", it->screen + " closed");
        it = seen_.erase(it);
    }
    if (!scene) return;
    for (engine::Node* child : scene->getChildren()) {
        const bool known = std::any_of(seen_.begin(), seen_.end(), [child](const Seen& s) { return s.node.get() == child; });
        if (known) continue;
        // Nodes that are not course screens are remembered as well, which spares them the class
        // lookup on later polls.
        Seen seen{engine::WeakPtr<engine::Node>(child), screenOf(child)};
        if (!seen.screen.empty()) log_.add("screen", seen.screen + " opened");
        seen_.push_back(std::move(seen));
    }
    pollManual();
}

// When several manuals are on the scene, the last one in child order is used. With a counter
// reading "6/10" the state is "step 6/10"; without a text node called stageNum it is "step ?".
void CourseWatch::pollManual() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    CourseManual* manual = nullptr;
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<CourseManual*>(child)) manual = found;
        }
    }
    std::string state;
    if (manual) {
        auto* counter = dynamic_cast<engine::ui::Text*>(manual->getNodeByName("stageNum"));
        state = "step " + (counter ? counter->getString() : std::string("?"));
        if (ManualGuide* guide = manual->getGuide()) {
            state += ", guide page " + std::to_string(guide->getPage()) + " of " + std::to_string(guide->getGuideAllNum());
        }
    }
    // A new manual tells its state even when it reads as the last one's.
    const bool fresh = manual_.get() != manual;
    manual_ = engine::WeakPtr<engine::Node>(manual);
    // Without a manual the state is empty; it is stored but not logged.
    if (!manual || (!fresh && state == manualState_)) {
        manualState_ = state;
        return;
    }
    manualState_ = state;
    log_.add("screen", "CourseManual " + state);
}

}  // namespace host
