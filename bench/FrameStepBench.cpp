// One frame step over a busy scene: 10,000 nodes, 1,000 running actions, 100 scheduled callbacks
// and 500 touch listeners, against the same work written as a plain loop over structs. Two kinds of
// actions: /0 plain moves (MoveBy), /1 the decorations screens use (RepeatForever of a Sequence of
// two MoveBy legs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kActions = 1000;
constexpr int kCallbacks = 100;
constexpr int kListeners = 500;
constexpr float kDt = 1.0f / 60.0f;

int gTicks = 0;

void buildScene(bool nested) {
    using namespace engine;
    auto* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // 100 groups of 100 nodes.
    std::vector<Node*> nodes;
    for (int g = 0; g < kNodes / 100; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        nodes.push_back(group);
        for (int i = 0; i < 99; ++i) {
            Node* n = Node::create();
            group->addChild(n, i % 3);
            nodes.push_back(n);
        }
    }
    for (int i = 0; i < kActions; ++i) {
        Node* n = nodes[static_cast<size_t>(i) * 10];
        if (nested) {
            n->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.0f, Vec2(10, 0)), MoveBy::create(1.0f, Vec2(-10, 0)))));
        } else {
            n->runAction(MoveBy::create(1.0e6f, Vec2(10, 0)));
        }
    }
    for (int i = 0; i < kCallbacks; ++i) {
        nodes[static_cast<size_t>(i) * 7 + 3]->schedule([](float) { ++gTicks; }, "tick");
    }
    for (int i = 0; i < kListeners; ++i) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return false; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, nodes[static_cast<size_t>(i) * 20 + 5]);
    }
    director->mainLoop(kDt);  // drain the pool of the building
}

void BM_EngineFrame(benchmark::State& state) {
    buildScene(state.range(0) == 1);
    auto* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(kDt);
    benchmark::DoNotOptimize(gTicks);
    state.counters["nodes"] = kNodes;
    director->reset();
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same work by hand: nodes as structs, each action a struct that moves its node back and forth
// over two one-second legs, the callbacks as std::function, listeners as idle records.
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

void BM_PlainLoop(benchmark::State& state) {
    std::vector<PlainNode> nodes(kNodes);
    std::vector<PlainAction> actions;
    for (int i = 0; i < kActions; ++i) actions.push_back({&nodes[static_cast<size_t>(i) * 10]});
    std::vector<std::function<void(float)>> callbacks(kCallbacks, [](float) { ++gTicks; });
    std::vector<PlainListener> listeners;
    for (int i = 0; i < kListeners; ++i) listeners.push_back({&nodes[static_cast<size_t>(i) * 20 + 5], [] { return false; }});
    const bool nested = state.range(0) == 1;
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
BENCHMARK(BM_PlainLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The best of the repetitions: the machine is shared, so noise only ever adds time.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.str();
            double t = run.GetAdjustedRealTime();
            auto it = times_.find(name);
            if (it == times_.end() || t < it->second) times_[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* arg : {"/0", "/1"}) {
            auto engine = times_.find(std::string("BM_EngineFrame") + arg);
            auto plain = times_.find(std::string("BM_PlainLoop") + arg);
            if (engine != times_.end() && plain != times_.end() && plain->second > 0) {
                std::printf("%s frame step: %.1f us, plain loop: %.1f us, ratio %.2f\n",
                            arg[1] == '0' ? "moves      " : "decorations", engine->second, plain->second,
                            engine->second / plain->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
