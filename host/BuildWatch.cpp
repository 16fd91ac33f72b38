/*
 * Turns what a build viewer shows into "build" log lines by polling: attach() hangs poll() on the
 * log, and each poll searches the scene tree afresh and logs only what differs from the last lines
 * written. Steps are compared by the viewer's show counter, the camera by its formatted text. Both
 * memories are reset when a different viewer, or none, is found, so a new one is reported from the
 * start.
 */
#include "host/BuildWatch.h"

#include <cstdio>

#include "course/CourseBuildAction.h"
#include "engine/3d/Camera.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "net/CourseManager.h"

namespace host {

namespace {

// Tests the node itself before its children, so an outer viewer wins over a nested one. The node
// must not be null; findViewer() checks the scene for that.
CourseBuildAction* findIn(engine::Node* node) {
    if (auto* viewer = dynamic_cast<CourseBuildAction*>(node)) return viewer;
    for (engine::Node* child : node->getChildren()) {
        if (CourseBuildAction* viewer = findIn(child)) return viewer;
    }
    return nullptr;
}

std::string vec(const engine::Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

}  // namespace

BuildWatch::BuildWatch(EventLog& log) : log_(log) {}

// The hook captures a bare pointer to this object, so it has to be gone before the object is. The
// log must therefore outlive the watch.
BuildWatch::~BuildWatch() { detach(); }

void BuildWatch::attach() {
    log_.setPollHook(this, [this] { poll(); });
    attached_ = true;
}

void BuildWatch::detach() {
    if (!attached_) return;
    log_.setPollHook(this, nullptr);
    attached_ = false;
}

CourseBuildAction* BuildWatch::findViewer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? findIn(scene) : nullptr;
}

std::string BuildWatch::stepLine(const CourseBuildAction& viewer) {
    const int total = viewer.getTOTALINDEX();
    const int step = viewer.getShownStep();
    std::string line = "step " + std::to_string(step) + "/" + std::to_string(total);
    // The step after the last one means the build is done: with 6 steps, step 7 reads "step 7/6
    // (finished)".
    if (step == total + 1) line += " (finished)";
    std::string moving, standing;
    if (engine::Node* layer = viewer.getModelLayer()) {
        for (engine::Node* child : layer->getChildren()) {
            // Only visible 3D sprites directly under the model layer count as parts; anything
            // nested deeper is not listed.
            if (!dynamic_cast<engine::Sprite3D*>(child) || !child->isVisible()) continue;
            std::string& list = child->getNumberOfRunningActions() > 0 ? moving : standing;
            list += (list.empty() ? "" : ", ") + child->getName();
        }
    }
    line += ": moving " + (moving.empty() ? std::string("none") : moving);
    line += "; standing " + (standing.empty() ? std::string("none") : standing);
    const std::string& key = viewer.getShownKey();
    if (key.empty()) {
        line += "; no part";
    } else {
        const CourseBookItemInfo item = CourseManager::getInstance()->getCourseBookItem(key);
        line += "; part " + key + " \"" + item.name + "\" x" + std::to_string(item.size);
    }
    return line + "; tip \"" + viewer.getShownTip() + "\"";
}

std::string BuildWatch::cameraLine(const CourseBuildAction& viewer) {
    engine::Camera* camera = viewer.getCamera();
    const engine::Vec3 eye =
        camera ? camera->getNodeToWorldTransform3D().transformPoint(engine::Vec3()) : engine::Vec3();
    return "eye " + vec(eye) + " centre " + vec(viewer.getCentre()) + " distance " + number(viewer.getDistance()) +
           " bounds " + number(viewer.getMINDISTANCEZ()) + ".." + number(viewer.getMAXDISTANCEZ());
}

void BuildWatch::poll() {
    CourseBuildAction* viewer = findViewer();
    if (viewer != viewer_.get()) {
        viewer_ = engine::WeakPtr<engine::Node>(viewer);
        shown_ = 0;
        camera_.clear();
    }
    // Leaves shown_ untouched, so a step shown before the camera exists is still logged at the
    // first poll that finds one.
    if (!viewer || !viewer->getCamera()) return;
    if (viewer->getShowCount() != shown_) {
        shown_ = viewer->getShowCount();
        log_.add("build", stepLine(*viewer));
    }
    const std::string camera = cameraLine(*viewer);
    // Comparing text with two decimals drops tiny moves: 1.001 and 1.004 both print as 1.00 and
    // add no line.
    if (camera != camera_) {
        camera_ = camera;
        log_.add("build", camera);
    }
}

}  // namespace host
