// One frame step over a busy scene against the same work written as a plain loop over structs.
// The size is the number of running actions; the scene has 10 nodes per action (in groups of 100),
// a scheduled callback per 10 actions and a touch listener per 2. Two kinds of actions: plain moves
// (MoveBy) and the decorations screens use (RepeatForever of a Sequence of two MoveBy legs).
#include <benchmark/benchmark.h>

#include <string>

#include <functional>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

int gTicks = 0;

struct Shape {
    int actions, nodes, callbacks, listeners;
    explicit Shape(int64_t size)
        : actions(static_cast<int>(size)), nodes(actions * 10), callbacks(actions / 10), listeners(actions / 2) {}
};

void buildScene(const Shape& shape, bool nested) {
    using namespace engine;
    auto* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    std::vector<Node*> nodes;
    for (int g = 0; g < shape.nodes / 100; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        nodes.push_back(group);
        for (int i = 0; i < 99; ++i) {
            Node* n = Node::create();
            group->addChild(n, i % 3);
            nodes.push_back(n);
        }
    }
    for (int i = 0; i < shape.actions; ++i) {
        Node* n = nodes[static_cast<size_t>(i) * 10];
        if (nested) {
            n->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.0f, Vec2(10, 0)), MoveBy::create(1.0f, Vec2(-10, 0)))));
        } else {
            n->runAction(MoveBy::create(1.0e6f, Vec2(10, 0)));
        }
    }
    for (int i = 0; i < shape.callbacks; ++i) {
        nodes[static_cast<size_t>(i) * 7 + 3]->schedule([](float) { ++gTicks; }, "tick");
    }
    for (int i = 0; i < shape.listeners; ++i) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return false; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, nodes[static_cast<size_t>(i) * 20 + 5]);
    }
    director->mainLoop(kDt);  // drain the pool of the building
}

void engineFrame(benchmark::State& state, bool nested) {
    buildScene(Shape(state.range(0)), nested);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kDt);
    benchmark::DoNotOptimize(gTicks);
    director->reset();
}

void BM_EngineMoves(benchmark::State& state) { engineFrame(state, false); }
void BM_EngineNested(benchmark::State& state) { engineFrame(state, true); }

// The same work by hand: nodes as structs, each action a struct that moves its node (for the
// nested kind back and forth over two one-second legs), the callbacks as std::function, listeners
// as idle records.
struct PlainNode {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    bool dirty = false;
};
struct PlainAction {
    PlainNode* target;
    float elapsed = 0;
    float startX = 0;
    float previousX = 0;
    int leg = 0;
};
struct PlainListener {
    PlainNode* node;
    std::function<bool()> began;
};

void plainLoop(benchmark::State& state, bool nested) {
    Shape shape(state.range(0));
    std::vector<PlainNode> nodes(static_cast<size_t>(shape.nodes));
    std::vector<PlainAction> actions;
    for (int i = 0; i < shape.actions; ++i) actions.push_back({&nodes[static_cast<size_t>(i) * 10]});
    std::vector<std::function<void(float)>> callbacks(static_cast<size_t>(shape.callbacks), [](float) { ++gTicks; });
    std::vector<PlainListener> listeners;
    for (int i = 0; i < shape.listeners; ++i) {
        listeners.push_back({&nodes[static_cast<size_t>(i) * 20 + 5], [] { return false; }});
    }
    const float duration = nested ? 1.0f : 1.0e6f;
    for (auto _ : state) {
        for (auto& cb : callbacks) cb(kDt);
        for (PlainAction& a : actions) {
            a.elapsed += kDt;
            if (nested && a.elapsed >= duration) {
                a.elapsed -= 1.0f;
                a.leg ^= 1;
                a.startX = a.target->x;
                a.previousX = a.startX;
            }
            // Relative move that tolerates others moving the node, as MoveBy does.
            a.startX += a.target->x - a.previousX;
            float x = a.startX + (a.leg ? -10.0f : 10.0f) * (a.elapsed / duration);
            a.target->x = x;
            a.target->dirty = true;
            a.previousX = x;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(nodes.data());
    benchmark::DoNotOptimize(listeners.data());
}

void BM_PlainMoves(benchmark::State& state) { plainLoop(state, false); }
void BM_PlainNested(benchmark::State& state) { plainLoop(state, true); }

BENCHMARK(BM_EngineMoves)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMoves)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineNested)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainNested)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    for (const char* size : {"100", "1000", "10000"}) {
        std::string at = std::string("/") + size;
        comparisons.push_back({std::string("frame, ") + size + " moves / plain loop", "BM_EngineMoves" + at, "BM_PlainMoves" + at, 2.5});
        comparisons.push_back({std::string("frame, ") + size + " nested / plain loop", "BM_EngineNested" + at, "BM_PlainNested" + at, 3.0});
    }
    comparisons.push_back({"frame, 1000 moves / 100", "BM_EngineMoves/1000", "BM_EngineMoves/100"});
    comparisons.push_back({"frame, 10000 moves / 1000", "BM_EngineMoves/10000", "BM_EngineMoves/1000"});
    comparisons.push_back({"frame, 1000 nested / 100", "BM_EngineNested/1000", "BM_EngineNested/100"});
    comparisons.push_back({"frame, 10000 nested / 1000", "BM_EngineNested/10000", "BM_EngineNested/1000"});
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
