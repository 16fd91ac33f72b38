// Build-instruction files come in downloaded packages: any bytes must be read or refused, what is
// read must give finite derived values and poses whose text forms read finite, and the viewer
// must show every step, the finished view and the numbers around them, and turn and zoom its
// camera, without a NaN or infinity reaching a pose or the camera.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "course/CourseBuildAction.h"
#include "course/ModelInfoReader.h"
#include "course/ModelTextForms.h"
#include "engine/3d/Camera.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

void requireFinite(float value) {
    if (!std::isfinite(value)) std::abort();
}

void requireFinite(const engine::Vec3& v) {
    requireFinite(v.x);
    requireFinite(v.y);
    requireFinite(v.z);
}

void requireFinite(const engine::Quaternion& q) {
    requireFinite(q.x);
    requireFinite(q.y);
    requireFinite(q.z);
    requireFinite(q.w);
}

void checkReader(const uint8_t* data, size_t size) {
    ModelInfoReader::Derived derived;
    ModelInfoReader::Result result = ModelInfoReader::read(reinterpret_cast<const char*>(data), size, derived);
    requireFinite(derived.centre);
    requireFinite(derived.maxDistanceZ);
    requireFinite(derived.minDistanceZ);
    if (!result.data) return;
    // Each stepAll sets the total from its own steps; all of them stay in the data.
    if (derived.totalIndex > static_cast<int>(result.data->getVectorStepAll().size())) std::abort();
    for (const auto& model : result.data->getVectorModelAll()) ModelTextForms::color(model->color);
    for (const auto& step : result.data->getVectorStepAll()) {
        requireFinite(step->getCpos());
        for (const auto& part : step->getVectorStep()) {
            requireFinite(ModelTextForms::vector(part->pos1));
            requireFinite(ModelTextForms::vector(part->scale2));
            requireFinite(ModelTextForms::quaternion(part->rotation2));
        }
    }
}

void checkStage(const CourseBuildAction& viewer) {
    requireFinite(viewer.getCentre());
    requireFinite(viewer.getDistance());
    requireFinite(viewer.getCameraRotation());
    const engine::Mat4 eye = viewer.getCamera()->getNodeToWorldTransform3D();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) requireFinite(eye.m[row][column]);
    }
    for (engine::Node* child : viewer.getModelLayer()->getChildren()) {
        requireFinite(child->getPosition3D());
        requireFinite(child->getRotationQuat());
        requireFinite(engine::Vec3(child->getScaleX(), child->getScaleY(), child->getScaleZ()));
    }
}

CourseBuildAction* setUp() {
    engine::LogSink::getInstance()->toMemory(0);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    auto* director = engine::Director::getInstance();
    // A frame of design size: view and design coordinates agree.
    auto* view = engine::GLView::createWithRect("fuzz", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    director->runWithScene(engine::Scene::create());
    director->mainLoop(0.0f);
    auto* viewer = new CourseBuildAction();
    viewer->init();
    director->getRunningScene()->addChild(viewer);
    viewer->release();
    return viewer;
}

engine::Touch* touchAt(int id, const engine::Vec2& from, const engine::Vec2& to) {
    engine::Touch* touch = engine::Touch::create();
    touch->setTouchInfo(id, from, from);
    touch->setTouchInfo(id, to, to);
    return touch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkReader(data, size);

    static CourseBuildAction* viewer = setUp();
    auto* director = engine::Director::getInstance();
    viewer->enterWithModelBytes(reinterpret_cast<const char*>(data), size);
    checkStage(*viewer);
    const int total = viewer->getTOTALINDEX();
    // Every step, the finished view and one past it, a frame of each step's loop, then turns
    // and zooms (the first two of three fingers), none at all.
    const int last = total < 40 ? total + 2 : 42;
    for (int step = 0; step <= last; ++step) {
        viewer->showCurStep(step);
        director->mainLoop(0.4f);
        checkStage(*viewer);
    }
    const engine::Vec2 centre(1024, 768);
    const std::vector<std::vector<engine::Touch*>> moves = {
        {touchAt(0, centre, centre + engine::Vec2(512, 0))},
        {touchAt(0, engine::Vec2(0, 0), engine::Vec2(2048, 1536))},
        {touchAt(0, centre, centre)},
        {touchAt(0, centre - engine::Vec2(100, 0), centre - engine::Vec2(5000, 0)), touchAt(1, centre, centre)},
        {touchAt(0, centre, centre), touchAt(1, centre, centre), touchAt(2, centre, centre + engine::Vec2(1, 1))},
        {touchAt(0, centre - engine::Vec2(4000, 0), centre), touchAt(1, centre + engine::Vec2(4000, 0), centre)},
        {},
    };
    for (const auto& touches : moves) {
        viewer->onTouchsMoved(touches, nullptr);
        checkStage(*viewer);
    }
    director->mainLoop(0.0f);
    return 0;
}
