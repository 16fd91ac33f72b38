// One touch (down and up) reaching the topmost of many scene-graph listeners, which claims and
// swallows it: its cost should not depend on how many listeners lie below.
//
// The same touch right after a scene-graph change, on scenes of 1,000 to 100,000 nodes (groups of
// 100, a listener on one node in 20, the topmost claiming): a node without listeners added to a
// group and taken out again, or a node with a listener raised to the top of its group and put
// back, as a dragged block is.
#include <benchmark/benchmark.h>

#include <string>

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/MedianRatioReporter.h"

namespace {

int gClaims = 0;

engine::Scene* startScene() {
    using namespace engine;
    auto* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(GLView::create("bench"));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    return scene;
}

void listen(engine::Node* n) {
    using namespace engine;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) {
        ++gClaims;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
}

struct Tap {
    std::vector<int> ids = {0};
    std::vector<engine::Vec2> at = {engine::Vec2(100, 100)};
    void operator()() const {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->touchesBegan(ids, at);
        view->touchesEnded(ids, at);
    }
};

void BM_TouchToTopmost(benchmark::State& state) {
    using namespace engine;
    Scene* scene = startScene();
    for (int64_t i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        scene->addChild(n, static_cast<int>(i % 5));
        listen(n);
    }
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    Tap tap;
    tap();  // the first touch after building may settle the order
    for (auto _ : state) tap();
    benchmark::DoNotOptimize(gClaims);
    Director::getInstance()->reset();
}
BENCHMARK(BM_TouchToTopmost)->Arg(50)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

enum class Change { NONE, ADD_PLAIN, RAISE_LISTENER };

void touchAfterChange(benchmark::State& state, Change change) {
    using namespace engine;
    Scene* scene = startScene();
    std::vector<Node*> groups;
    Node* middleListener = nullptr;
    const int64_t nodes = state.range(0);
    for (int64_t g = 0; g < nodes / 100; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        groups.push_back(group);
        for (int i = 0; i < 99; ++i) {
            Node* n = Node::create();
            group->addChild(n, i % 3);
            if (i % 20 == 5) {
                listen(n);
                if (g == nodes / 200) middleListener = n;
            }
        }
    }
    Node* spare = Node::create();
    spare->retain();
    Node* middle = groups[groups.size() / 2];
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    Tap tap;
    tap();
    for (auto _ : state) {
        switch (change) {
            case Change::NONE: break;
            case Change::ADD_PLAIN:
                middle->addChild(spare);
                middle->removeChild(spare, false);
                break;
            case Change::RAISE_LISTENER:
                middleListener->setLocalZOrder(middleListener->getLocalZOrder() == 2 ? 0 : 2);
                break;
        }
        tap();
    }
    spare->release();
    benchmark::DoNotOptimize(gClaims);
    Director::getInstance()->reset();
}

void BM_TouchUnchanged(benchmark::State& state) { touchAfterChange(state, Change::NONE); }
void BM_TouchAfterAdd(benchmark::State& state) { touchAfterChange(state, Change::ADD_PLAIN); }
void BM_TouchAfterRaise(benchmark::State& state) { touchAfterChange(state, Change::RAISE_LISTENER); }
BENCHMARK(BM_TouchUnchanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchAfterAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchAfterRaise)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* size : {"500", "5000", "50000"}) {
        comparisons.push_back({std::string("touch to the topmost of ") + size + " / of 50",
                               std::string("BM_TouchToTopmost/") + size, "BM_TouchToTopmost/50", 1.5});
    }
    for (const char* size : {"1000", "10000", "100000"}) {
        std::string at = std::string("/") + size;
        comparisons.push_back({std::string("touch after an added node, ") + size, "BM_TouchAfterAdd" + at,
                               "BM_TouchUnchanged" + at, 2.0});
        comparisons.push_back({std::string("touch after a raised listener, ") + size, "BM_TouchAfterRaise" + at,
                               "BM_TouchUnchanged" + at, 2.0});
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
