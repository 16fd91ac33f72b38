/*
 * Drives and inspects the viewer of building steps: gestures that turn and zoom its camera, checks
 * on a part and on the camera's distance, and a text dump of what the stage draws. The gestures go
 * in as touches on the view, with the app stepped between the moves, so they take the same way as
 * a finger would. The checks go straight to the viewer object on the running scene and change
 * nothing. The dump works on any running scene and reads the cameras, their draw lists and the
 * lights.
 */
#include "host/commands/BuildCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "course/CourseBuildAction.h"
#include "engine/3d/BaseLight.h"
#include "engine/3d/Camera.h"
#include "engine/3d/DirectionLight.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"
#include "host/BuildWatch.h"
#include "host/Gestures.h"
#include "host/HostApp.h"
#include "host/ScenarioCommand.h"
#include "host/commands/CommandSupport.h"

namespace host {

namespace {

using Phase = CommandDef::Phase;

// Length of a gesture whose SECONDS argument is left out.
constexpr double kGestureSeconds = 0.25;
// The pinch's fingers start this far apart.
constexpr float kPinchSpread = 200.0f;

// The index is where the optional seconds stand for the calling command, 2 for orbit and 1 for
// pinch. Negative times count as 0, and the result is rounded to the nearest frame: with a frame
// of 1/60 s, 0.25 s gives 15 frames and 0.5 s gives 30.
uint64_t framesOf(const ScenarioCommand& command, size_t index) {
    const double seconds = command.args.size() > index ? std::strtod(command.args[index].c_str(), nullptr) : kGestureSeconds;
    return static_cast<uint64_t>(std::llround(std::max(0.0, seconds) / HostApp::kFrameSeconds));
}

// Half the visible size, so a visible area of 960 x 640 gives (480, 320).
engine::Vec2 stageCentre() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

bool orbit(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("orbit", failure);
    // The failure text has been filled by touchView, so nothing is added here.
    if (!view) return false;
    const engine::Vec2 by(CommandSupport::number(command.args[0]), CommandSupport::number(command.args[1]));
    // Noted before the drag, because the drag steps the app and whatever that logs should follow
    // the note.
    app.log().add("note", "orbit from " + CommandSupport::pointText(stageCentre()) + " by " + CommandSupport::pointText(by));
    // The callback runs a frame of the app between the moves; without it the viewer would get the
    // whole drag at one moment of its clock.
    Gestures::drag(view, stageCentre(), by, framesOf(command, 2), [&app] { app.stepFrame(); });
    app.log().poll();
    return true;
}

bool pinch(HostApp& app, const ScenarioCommand& command, std::string& failure) {
    engine::GLView* view = CommandSupport::touchView("pinch", failure);
    if (!view) return false;
    const float delta = CommandSupport::number(command.args[0]);
    app.log().add("note", "pinch " + command.args[0] + " about " + CommandSupport::pointText(stageCentre()));
    // The change is shared by both fingers: from a spread of 200, a delta of 100 ends at 300 and a
    // delta of -100 ends at 100. By the viewer's factor of 0.0254 the first brings the camera 2.54
    // nearer, unless a bound stops it.
    Gestures::pinch(view, stageCentre(), kPinchSpread, delta, framesOf(command, 1), [&app] { app.stepFrame(); });
    app.log().poll();
    return true;
}

// A viewer without its model layer counts as no viewer, so a caller that gets a pointer may ask it
// for parts and for its distance. The first argument only heads the failure text.
CourseBuildAction* viewerFor(const std::string& what, std::string& failure) {
    CourseBuildAction* viewer = BuildWatch::findViewer();
    if (!viewer || !viewer->getModelLayer()) failure = what + ": no build viewer on the running scene";
    return viewer && viewer->getModelLayer() ? viewer : nullptr;
}

bool part(HostApp&, const ScenarioCommand& command, std::string& failure) {
    CourseBuildAction* viewer = viewerFor("expect part", failure);
    if (!viewer) return false;
    const std::string& name = command.args[1];
    engine::Sprite3D* model = viewer->findModel(name);
    if (!model) {
        failure = "no part model named \"" + name + "\"";
        return false;
    }
    const bool shown = model->isVisible();
    // Only a visible part can be moving; a hidden one reads as hidden even while it has actions
    // running.
    const bool moving = shown && model->getNumberOfRunningActions() > 0;
    const std::string state = moving ? "moving" : shown ? "shown" : "hidden";
    const std::string& wanted = command.args[2];
    // A moving part is shown as well.
    if (state == wanted || (wanted == "shown" && moving)) return true;
    failure = "part \"" + name + "\" is " + state + ", expected " + wanted;
    return false;
}

bool cameraDistance(HostApp&, const ScenarioCommand& command, std::string& failure) {
    CourseBuildAction* viewer = viewerFor("expect camera distance", failure);
    if (!viewer) return false;
    const double wanted = std::strtod(command.args[1].c_str(), nullptr);
    // The distance is the result of float arithmetic, so an exact comparison could fail on
    // rounding alone. Against 24.5, a distance of 24.505 passes and 24.52 does not.
    if (std::fabs(viewer->getDistance() - wanted) <= 0.01) return true;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(viewer->getDistance()));
    failure = "the camera stands " + std::string(text) + " from the centre, expected " + command.args[1];
    return false;
}

// Fixed to two decimals, so a small negative value such as -0.001 prints as -0.00. Text longer
// than the buffer is cut off, not overrun.
std::string f2(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string vec(const engine::Vec3& v) { return "(" + f2(v.x) + ", " + f2(v.y) + ", " + f2(v.z) + ")"; }

// The design-space box of a world box as the camera sees it, or "off view".
std::string screenBox(const engine::Camera& camera, const engine::AABB& box) {
    // A box that holds nothing has no corners worth projecting.
    if (box.empty) return "no mesh";
    const engine::ViewProjection view = camera.getViewProjection();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // All eight corners are needed: once the camera looks at the box from an angle, any of them
    // can be the outermost one on the screen.
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const engine::Vec3 p = view.project(box.corner(i), &ok);
        // A corner that cannot be projected ends the whole box, so a part that is only partly
        // behind the camera is reported this way too.
        if (!ok) return "behind the camera";
        // The first corner sets all four bounds. Starting from the zeros above would stretch a box
        // lying between 300 and 400 all the way to 0.
        if (i == 0 || p.x < minX) minX = p.x;
        if (i == 0 || p.y < minY) minY = p.y;
        if (i == 0 || p.x > maxX) maxX = p.x;
        if (i == 0 || p.y > maxY) maxY = p.y;
    }
    return "screen (" + f2(minX) + ", " + f2(minY) + ")-(" + f2(maxX) + ", " + f2(maxY) + ")";
}

bool dumpStage(HostApp& app, const ScenarioCommand& command, std::string&) {
    app.out() << "--- dump stage (line " << command.line << ")\n";
    engine::Scene* scene = CommandSupport::runningScene();
    if (!scene) {
        // A missing scene is written into the dump and is no failure, so the command succeeds
        // either way.
        app.out() << "(no running scene)\n";
    } else {
        // One list per camera, so a part drawn by two cameras is printed under each of them, with
        // its box as that camera sees it.
        for (const engine::Scene::DrawList& list : scene->getDrawLists()) {
            const engine::Camera& camera = *list.camera;
            // The camera's place is its own origin carried into the world, and its view direction
            // is its negative z axis. That axis goes through the vector transform, which leaves
            // the position out, and is normalised to take out any scale.
            const engine::Mat4 world = camera.getNodeToWorldTransform3D();
            app.out() << "camera depth " << static_cast<int>(camera.getDepth()) << " flag "
                      << static_cast<int>(camera.getCameraFlag()) << " fov " << f2(camera.getFieldOfView()) << " at "
                      << vec(world.transformPoint(engine::Vec3())) << " looking "
                      << vec(world.transformVector(engine::Vec3(0, 0, -1)).getNormalized()) << ": "
                      << list.nodes.size() << " nodes drawn\n";
            for (engine::Node* node : list.nodes) {
                auto* model = dynamic_cast<engine::Sprite3D*>(node);
                // Nodes that are no 3D models are counted in the camera's line but get no line of
                // their own, so the count may be higher than the number of parts below it.
                if (!model) continue;
                const engine::Quaternion q = model->getRotationQuat();
                // Position, rotation and scale are the part's own, relative to its parent, while
                // the screen box at the end comes from its box in the world.
                app.out() << "  part \"" << model->getName() << "\" key " << CourseBuildAction::modelKey(model) << " at "
                          << vec(model->getPosition3D()) << " rotation (" << f2(q.x) << ", " << f2(q.y) << ", "
                          << f2(q.z) << ", " << f2(q.w) << ") scale "
                          << vec(engine::Vec3(model->getScaleX(), model->getScaleY(), model->getScaleZ()))
                          << (model->getNumberOfRunningActions() ? " moving " : " ")
                          << screenBox(camera, model->getWorldAABB()) << "\n";
            }
        }
        for (engine::BaseLight* light : scene->getLights()) {
            const engine::Color3B c = light->getColor();
            // The colour parts are bytes and would be written as characters without the casts. A
            // light of any kind but ambient is labelled "direction".
            app.out() << "light " << (light->getLightType() == engine::BaseLight::Kind::AMBIENT ? "ambient" : "direction")
                      << " colour (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
            // Only a directional light has a direction to show; for another kind the line ends
            // after the colour.
            if (auto* sun = dynamic_cast<engine::DirectionLight*>(light)) {
                app.out() << " towards " << vec(sun->getDirectionInWorld());
            }
            app.out() << "\n";
        }
    }
    app.out() << "---\n";
    // Flushed so that the dump is written out in full before the next command runs.
    app.out().flush();
    return true;
}

}  // namespace

// The optional SECONDS comes last in both rows, and its place must match the index the function
// hands to framesOf.
std::vector<CommandDef> BuildCommands::screens() {
    return {
        {"orbit", {"DX:N", "DY:N", "?SECONDS:T"}, Phase::App, &orbit, "300 0 0.5",
         "one finger pressed at the stage's centre (the middle of the visible area), moved by DX, DY evenly over "
         "SECONDS (0.25 by default, one move a frame), lifted: the build viewer turns its camera about the centre"},
        {"pinch", {"DELTA:N", "?SECONDS:T"}, Phase::App, &pinch, "100 0.5",
         "two fingers 200 apart side by side across the stage's centre, moved apart by DELTA in all (together "
         "when negative) evenly over SECONDS (0.25 by default), both in one move event a frame, lifted: the build "
         "viewer's camera comes nearer by DELTA x 0.0254 (farther when negative), within its bounds"},
    };
}

// The words allowed for STATE are the very strings that part builds and compares, so a new state
// has to be added in both places.
std::vector<CommandDef> BuildCommands::checks() {
    return {
        {"expect part", {"NAME:W", "STATE:shown|hidden|moving"}, Phase::App, &part, "ctrl moving",
         "the build viewer's part model NAME (the first of that name) is visible (`shown`; a moving part is shown "
         "too), hidden, or visible and running its step loop (`moving`)"},
        {"expect camera distance", {"VALUE:N"}, Phase::App, &cameraDistance, "24.5",
         "the build viewer's camera stands VALUE from its centre (within 0.01)"},
    };
}

// Kept apart from the gestures and the checks, so that each of the three groups can be listed on
// its own.
std::vector<CommandDef> BuildCommands::dumps() {
    return {
        {"dump stage", {}, Phase::App, &dumpStage, "",
         "the running scene's cameras by depth (depth, flag, field of view, where each stands and looks, how "
         "many nodes it draws), each part model a camera draws (name, key, position, rotation quaternion, scale, "
         "`moving`, its box on the screen), then the lights that light (kind, colour, a directional light's "
         "world direction)"},
    };
}

}  // namespace host
