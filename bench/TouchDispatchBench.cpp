// One touch (down and up) reaching the topmost of 500 scene-graph listeners, which claims and
// swallows it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kListeners = 500;
int gClaims = 0;

void BM_TouchToTopmostOf500(benchmark::State& state) {
    using namespace engine;
    auto* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(GLView::create("bench"));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < kListeners; ++i) {
        Node* n = Node::create();
        scene->addChild(n, i % 5);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [](Touch*, Event*) {
            ++gClaims;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    director->mainLoop(1.0f / 60.0f);
    GLView* view = director->getOpenGLView();
    const std::vector<int> ids = {0};
    const std::vector<Vec2> at = {Vec2(100, 100)};
    for (auto _ : state) {
        view->touchesBegan(ids, at);
        view->touchesEnded(ids, at);
    }
    benchmark::DoNotOptimize(gClaims);
    director->reset();
}
BENCHMARK(BM_TouchToTopmostOf500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
