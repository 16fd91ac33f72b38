// The build viewer's work under the user's hands: showing a step with its camera aim (every knob
// move may ask for one) on a typical model (100 items, 50 steps of 4 parts) and on one with ten
// times the items, the large model's finished view (1,000 items, 400 steps of 8), one orbit and
// one pinch move, and the stage camera's projection of 10,000 points against the same arithmetic
// in a plain loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "course/CourseBuildAction.h"
#include "engine/3d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/MedianRatioReporter.h"

namespace {

// modelFile picks from this list by i % 6, so that number has to follow its length.
const char* const kMeshes[] = {"110101", "110201", "120101", "130101", "130201", "140101"};

// Makes a scattered but repeatable position as text, with x from -100 to 99, y from -75 to 74 and
// z from -60 to 59 for inputs of 0 or more. vec(1, 7) gives "(14,-55,-32)".
std::string vec(int i, int salt) {
    return "(" + std::to_string((i * 37 + salt * 11) % 200 - 100) + "," + std::to_string((i * 13 + salt) % 150 - 75) +
           "," + std::to_string((i * 7 + salt * 3) % 120 - 60) + ")";
}

// Writes the model as XML text, the items first and then the steps that refer to them by name.
// Equal arguments give equal text, so runs stay comparable.
std::string modelFile(int items, int steps, int parts) {
    std::string text = "<modelInfo>";
    for (int i = 0; i < items; ++i) {
        text += "<item><modelTypeName>part" + std::to_string(i) + "</modelTypeName><modelFileName>" + kMeshes[i % 6] +
                "</modelFileName><color>(0.5,0.25,1,1)</color><colorID>" + std::to_string(i % 12) + "</colorID></item>";
    }
    text += "<stepAll>";
    for (int s = 0; s < steps; ++s) {
        text += "<step>";
        std::string display;
        // Each step moves its own parts and shows every part of the steps so far (up to 40).
        for (int p = 0; p < parts; ++p) {
            // Part numbers run on from step to step and wrap at the item count: with 100 items and
            // 4 parts, s = 24 moves part96 to part99 and s = 25 starts again at part0.
            const std::string name = "part" + std::to_string((s * parts + p) % items);
            // The salts 1 and 7 make pos1 and pos2 differ, so each part has a way to go.
            text += "<modelTypeName>" + name + "</modelTypeName><pos1>" + vec(s * parts + p, 1) +
                    "</pos1><scale1>(1,1,1)</scale1><rotation1>(0,0,0,1)</rotation1><pos2>" + vec(s * parts + p, 7) +
                    "</pos2><scale2>(1,1,1)</scale2><rotation2>(0,0.7071068,0,0.7071068)</rotation2>";
        }
        // Keeps the list at 40 names at most. With 4 parts, s = 2 lists 0 to 11, while s = 20
        // starts at 84 - 40 = 44 and lists 44 to 83.
        const int first = std::max(0, (s + 1) * parts - 40);
        for (int k = first; k < (s + 1) * parts; ++k) display += "part" + std::to_string(k % items) + ",";
        text += "<display>" + display + "</display><show>part" + std::to_string(s * parts % items) + "</show></step>";
    }
    return text + "</stepAll></modelInfo>";
}

// Returns the viewer for model 0, 1 or 2, built on first use and kept for the whole run, so that
// building the model stays out of the timings. Benchmarks share these viewers and whatever step
// the last one left, so each has to show the step it needs.
CourseBuildAction* viewerFor(int which) {
    static bool ready = false;
    auto* director = engine::Director::getInstance();
    // Done once, before the first viewer: each viewer is added to the running scene and reads its
    // resources through these search paths.
    if (!ready) {
        engine::LogSink::getInstance()->toMemory(0);
        engine::FileUtils::getInstance()->setResourceRoot(ORRIN_SOURCE_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 2048, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0.0f);
        ready = true;
    }
    static CourseBuildAction* viewers[3] = {};
    if (!viewers[which]) {
        // Models 0 and 1 have the same 50 steps of 4 parts and differ in the number of items
        // alone, so their ratio shows what the extra items cost.
        const std::string text = which == 0 ? modelFile(100, 50, 4) : which == 1 ? modelFile(1000, 50, 4)
                                                                                 : modelFile(1000, 400, 8);
        auto* viewer = new CourseBuildAction();
        viewer->init();
        director->getRunningScene()->addChild(viewer);
        // The scene holds the viewer from here on. The pointer kept in viewers counts no
        // reference, so the viewer has to stay in the scene.
        viewer->release();
        viewer->enterWithModelBytes(text.data(), text.size());
        director->mainLoop(0.0f);
        viewers[which] = viewer;
    }
    return viewers[which];
}

// A step with its aim, walking the steps as a dragged knob would; the pool drained off the clock.
void BM_ShowCurStep(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(static_cast<int>(state.range(0)));
    const int total = viewer->getTOTALINDEX();
    int step = 0;
    for (auto _ : state) {
        // Steps count from 1: with a total of 50 this shows 1 to 50 and then 1 again.
        viewer->showCurStep(1 + step++ % total);
        state.PauseTiming();
        engine::Director::getInstance()->mainLoop(0.0f);
        state.ResumeTiming();
    }
}

void BM_FinishedView(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(2);
    for (auto _ : state) {
        // One past the last step asks for the finished model.
        viewer->showCurStep(viewer->getTOTALINDEX() + 1);
        state.PauseTiming();
        engine::Director::getInstance()->mainLoop(0.0f);
        state.ResumeTiming();
    }
}

// The first call puts the touch down at from and the second moves it to to, so it carries a
// movement. The caller owns the touch and must release it.
engine::Touch* touch(int id, const engine::Vec2& from, const engine::Vec2& to) {
    auto* t = new engine::Touch();
    t->setTouchInfo(id, from, from);
    t->setTouchInfo(id, to, to);
    return t;
}

void BM_OrbitMove(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(0);
    viewer->showCurStep(2);
    std::vector<engine::Touch*> finger = {touch(0, {1024, 768}, {1030, 771})};
    // The same touch is passed each time, so every iteration repeats a move of (6, 3).
    for (auto _ : state) viewer->onTouchsMoved(finger, nullptr);
    finger[0]->release();
}

void BM_PinchMove(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(0);
    viewer->showCurStep(2);
    // Apart and together by turns, so the distance stays within its bounds.
    const std::vector<engine::Touch*> apart = {touch(0, {900, 768}, {899, 768}), touch(1, {1100, 768}, {1101, 768})};
    // The reverse of apart: there the fingers go from 200 to 202 units apart, here from 202 back
    // to 200.
    const std::vector<engine::Touch*> together = {touch(0, {899, 768}, {900, 768}), touch(1, {1101, 768}, {1100, 768})};
    int i = 0;
    for (auto _ : state) viewer->onTouchsMoved((++i & 1) ? apart : together, nullptr);
    for (engine::Touch* t : apart) t->release();
    for (engine::Touch* t : together) t->release();
}

std::vector<engine::Vec3> points() {
    std::vector<engine::Vec3> out;
    // Lays out a 100 by 100 grid, x and y from -50 to 49, with z cycling from -3 to 3. Point 250
    // is (0, -48, 2).
    for (int i = 0; i < 10000; ++i) out.emplace_back(float(i % 100 - 50), float(i / 100 - 50), float(i % 7 - 3));
    return out;
}

void BM_Project(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(0);
    viewer->showCurStep(1);
    static const std::vector<engine::Vec3> in = points();
    std::vector<engine::Vec3> out(in.size());
    // Taken once before the loop, so building the matrix isn't part of the timing.
    const engine::ViewProjection view = viewer->getCamera()->getViewProjection();
    for (auto _ : state) {
        view.projectPoints(in.data(), in.size(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

// The same matrix product and divide in a plain loop.
void BM_ProjectPlain(benchmark::State& state) {
    CourseBuildAction* viewer = viewerFor(0);
    viewer->showCurStep(1);
    static const std::vector<engine::Vec3> in = points();
    std::vector<engine::Vec3> out(in.size());
    const engine::Mat4 m = viewer->getCamera()->getViewProjection().getMatrix();
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) {
            const engine::Vec3& p = in[i];
            // The matrix's third row is left out, since the result needs just x, y and w.
            const float x = m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3];
            const float y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3];
            const float w = m.m[3][0] * p.x + m.m[3][1] * p.y + m.m[3][2] * p.z + m.m[3][3];
            const float inv = 1.0f / w;
            // Maps -1 to 1 onto the 2048 by 1536 view: x * inv of -1 gives 0, 0 gives 1024 and 1
            // gives 2048. The third component keeps w, not a depth.
            out[i] = engine::Vec3((x * inv + 1.0f) * 1024.0f, (y * inv + 1.0f) * 768.0f, w);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

// The arguments 0 and 1 are the models viewerFor builds.
BENCHMARK(BM_ShowCurStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_FinishedView)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_OrbitMove)->Unit(benchmark::kNanosecond)->MinTime(0.2);
BENCHMARK(BM_PinchMove)->Unit(benchmark::kNanosecond)->MinTime(0.2);
BENCHMARK(BM_Project)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_ProjectPlain)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

int main(int argc, char** argv) {
    // The rows name benchmarks as text, so renaming a function above means changing its rows too.
    return bench_support::runWithMedianRatios(
        argc, argv,
        {
            {"showCurStep, 100 items (50 x 4)", "BM_ShowCurStep/0", "", 1e6},
            {"showCurStep, 10x the items / 1x", "BM_ShowCurStep/1", "BM_ShowCurStep/0", 1.5},
            {"finished view, 1,000 items (400 x 8)", "BM_FinishedView", "", 4e6},
            {"orbit move", "BM_OrbitMove", "", 5e3},
            {"pinch move", "BM_PinchMove", "", 5e3},
            {"project 10,000 / plain loop", "BM_Project", "BM_ProjectPlain", 1.5},
        });
}
