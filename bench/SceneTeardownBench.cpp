// Leaving a scene: the running scene, with one running action per node (groups of 100 nodes), is
// replaced by an empty one and the frame ends, so every node is cleaned up and freed. Measured
// against the same scene without actions; the time should grow with the number of actions, not
// with its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void buildScene(int64_t nodes, bool withActions) {
    using namespace engine;
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    Director::getInstance()->mainLoop(kDt);
    for (int64_t g = 0; g < nodes / 100; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 100; ++i) {
            Node* n = Node::create();
            group->addChild(n);
            if (!withActions) continue;
            if (i % 2) {
                n->runAction(MoveBy::create(10.0f, Vec2(10, 0)));
            } else {
                n->runAction(RepeatForever::create(
                    Sequence::create(RotateBy::create(1.0f, 90.0f), MoveBy::create(1.0f, Vec2(0, 5)))));
            }
        }
    }
    Director::getInstance()->mainLoop(kDt);
}

void teardown(benchmark::State& state, bool withActions) {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(engine::Scene::create());
    for (auto _ : state) {
        state.PauseTiming();
        buildScene(state.range(0), withActions);
        state.ResumeTiming();
        director->replaceScene(engine::Scene::create());
        director->mainLoop(kDt);
        director->mainLoop(kDt);  // whatever the manager reclaims a frame later counts too
    }
    director->reset();
}

void BM_TeardownWithActions(benchmark::State& state) { teardown(state, true); }
void BM_TeardownWithoutActions(benchmark::State& state) { teardown(state, false); }
BENCHMARK(BM_TeardownWithActions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeardownWithoutActions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons = {
        {"teardown, 1000 / 100 actions", "BM_TeardownWithActions/1000", "BM_TeardownWithActions/100", 12.0},
        {"teardown, 10000 / 1000 actions", "BM_TeardownWithActions/10000", "BM_TeardownWithActions/1000", 12.0},
        {"teardown, 1000 / 100 plain nodes", "BM_TeardownWithoutActions/1000", "BM_TeardownWithoutActions/100"},
        {"teardown, 10000 / 1000 plain nodes", "BM_TeardownWithoutActions/10000", "BM_TeardownWithoutActions/1000"},
    };
    for (const char* size : {"100", "1000", "10000"}) {
        std::string at = std::string("/") + size;
        comparisons.push_back({std::string("teardown, ") + size + " with / without actions", "BM_TeardownWithActions" + at,
                               "BM_TeardownWithoutActions" + at});
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
