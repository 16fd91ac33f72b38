// The animation timeline over a minute at 60 frames a second: N nodes and N actions spread over
// the minute, every frame setting the run time and calling updateAction, against the same nodes
// and actions handed to the player by a cursor over a time-sorted copy. Sizes 250, 1,000, 4,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "course/CourseAction.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/MedianRatioReporter.h"

namespace {

// Measures how much of a course's playback cost comes from finding the items that are due. One
// generated description is loaded into a new CourseAction each iteration, then 3,600 frames are
// stepped in one of two ways. Either the player is given the time and searches for itself, or its
// lists are taken away and a cursor hands it each item. Loading is timed on both sides, so the
// ratio compares whole runs, not just the stepping.
constexpr int kFps = 60;
constexpr int kFrames = 60 * kFps;
constexpr float kDt = 1.0f / kFps;

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Times in frames of 25 a second, scattered over the minute (not in list order).
int timeOf(int i, int n) { return static_cast<int>((static_cast<long>(i) * 7919 % n) * 1500L / n); }

// Each action names its node by flag and starts 5 frames after it, running for 25 frames, or one
// second. The rmtime and alltime of 100000 lie far beyond the minute's 1,500 frames. With n = 250,
// item 1 gets slot 169, so time 169 * 1500 / 250 = 1014, which is 40.56 s, and its action runs
// from 1019 to 1044.
ValueMap description(int n) {
    ValueVector nodes, timeline;
    for (int i = 0; i < n; ++i) {
        const std::string flag = "n" + std::to_string(i);
        nodes.push_back(Value(ValueMap{{"name", flag}, {"flag", flag}, {"png", i % 2 ? "cone.png" : ""},
                                       {"type", i % 2 ? 1 : 3}, {"time", timeOf(i, n)}, {"rmtime", 100000},
                                       {"x", i % 2000}, {"y", i % 1500}, {"z", i % 7}, {"opacity", 1}, {"scale", 1}}));
        timeline.push_back(Value(ValueMap{{"flag", flag}, {"title", "t"}, {"time", timeOf(i, n) + 5},
                                          {"finishTime", timeOf(i, n) + 30}, {"actionFlag", 1 + i % 4},
                                          {"x", 100}, {"y", 200}, {"opacity", 0.5}, {"scale", 2}, {"rotate", 90}}));
    }
    return ValueMap{{"fps", 25}, {"stage", ValueVector{Value(0)}}, {"node", nodes}, {"timeline", timeline},
                    {"alltime", 100000}};
}

// The scene is started and given one zero-length frame before getRunningScene is asked for the
// parent.
CourseAction* freshPlayer(ValueMap& d) {
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->mainLoop(0.0f);
    CourseAction* player = CourseAction::create();
    director->getRunningScene()->addChild(player);
    player->initData(d, 0);
    return player;
}

void setUpEngine() {
    // The benchmark library may call a benchmark function several times, and a filter may run
    // either one alone, so both call this and the flag keeps the set-up to one run.
    static bool done = false;
    if (done) return;
    done = true;
    engine::LogSink::getInstance()->toMemory(0);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res/scenarios/timeline/", "res"});
}

void BM_UpdateAction(benchmark::State& state) {
    setUpEngine();
    ValueMap d = description(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CourseAction* player = freshPlayer(d);
        for (int f = 1; f <= kFrames; ++f) {
            // The time is computed from the frame number, not summed, so rounding errors do not
            // build up over 3,600 steps.
            player->setRunTime(f * kDt);
            player->updateAction(kDt);
        }
        benchmark::DoNotOptimize(player->getChildrenCount());
    }
    // A rate divides the count by the time and kInvert turns it over, leaving time per million
    // calls, that is microseconds per call. An iteration of 1.8 s gives 1.8 / (3600 * 1e-6) = 500.
    state.counters["per call us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * 1e-6, benchmark::Counter::kIsRate |
                                                                                          benchmark::Counter::kInvert);
}

template <class Item>
std::vector<Item> byTime(std::vector<Item> items) {
    // The stable sort keeps list order among equal times, which do occur: 4,000 items share 1,500
    // slots.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.time < b.time; });
    return items;
}

// The same handling, driven by a cursor over sorted copies of what the player loaded.
void BM_SortedCursor(benchmark::State& state) {
    setUpEngine();
    ValueMap d = description(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CourseAction* player = freshPlayer(d);
        std::vector<CourseNodeData> nodes = byTime(player->getNodeList());
        std::vector<CourseActionData> actions = byTime(player->getTimeLine());
        // The lists are emptied only after both copies are taken.
        player->setNodeList({});
        player->setTimeLine({});
        size_t nodeAt = 0, actionAt = 0;
        // Each cursor only moves forward, so an item is handed over once and a frame costs little
        // when nothing is due. Nodes go before actions because an action refers to a node by its
        // flag.
        for (int f = 1; f <= kFrames; ++f) {
            const float now = f * kDt;
            while (nodeAt < nodes.size() && nodes[nodeAt].time <= now) player->addCourseNode(nodes[nodeAt++]);
            while (actionAt < actions.size() && actions[actionAt].time <= now) player->addTimeAction(actions[actionAt++]);
        }
        benchmark::DoNotOptimize(player->getChildrenCount());
    }
}

}  // namespace

BENCHMARK(BM_UpdateAction)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_SortedCursor)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.2);

int main(int argc, char** argv) {
    return bench_support::runWithMedianRatios(
        argc, argv,
        {
            {"updateAction / sorted cursor, 250", "BM_UpdateAction/250", "BM_SortedCursor/250", 3.0},
            {"updateAction / sorted cursor, 1,000", "BM_UpdateAction/1000", "BM_SortedCursor/1000", 3.0},
            {"updateAction / sorted cursor, 4,000", "BM_UpdateAction/4000", "BM_SortedCursor/4000", 3.0},
            // 3,600 calls at 0.5 ms each.
            {"a minute of calls, 1,000 (0.5 ms a call)", "BM_UpdateAction/1000", "", 3600 * 0.5e6},
            {"run 4,000 / run 1,000 (4x items)", "BM_UpdateAction/4000", "BM_UpdateAction/1000", 4.8},
        });
}
