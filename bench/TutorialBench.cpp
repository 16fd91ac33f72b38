// Long course tutorials.
//
// BM_ReadTutorial/n: a "pro_guide.json" text of n steps (1,000 and 10,000) read into its steps, the
// parse checked for depth; BM_BareParse/n parses the same text with RapidJSON's DOM, nothing more.
//
// BM_AdvanceAtEnd/n: an advancing event while the tutorial stands at its last step: the overlay
// finds the current step among n and stays. BM_IdLoop/n looks for the same id in a plain vector of
// n ids. Advancing copies no list, so the two differ by a constant.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "programming/workspace/GuideDataManage.h"
#include "programming/workspace/ProMethodGuideLayer.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

const int kSizes[] = {1000, 10000};

// Each step carries the same fields and only its id and type change: ids run from 1, types cycle
// from 0 to 7. The comma goes before each step but the first, so two steps give
// {"array":[{"id":1,"type":0,...},{"id":2,"type":1,...}]}.
std::string tutorialText(int steps) {
    std::string text = "{\"array\":[";
    for (int i = 0; i < steps; ++i) {
        if (i) text += ",";
        text += "{\"id\":" + std::to_string(i + 1) + ",\"type\":" + std::to_string(i % 8) +
                ",\"menu_index\":2,\"pro_index\":0,\"value\":80,\"value2\":0,\"point_began_x\":450,"
                "\"point_began_y\":1286,\"point_ended_x\":1100,\"point_ended_y\":800,\"image\":\"\","
                "\"nodeName\":\"FileNode_2\"}";
    }
    return text + "]}";
}

void BM_ReadTutorial(benchmark::State& state) {
    const std::string text = tutorialText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The vector is built and destroyed inside the loop, so freeing the steps is timed along
        // with reading them, as the document's memory is in BM_BareParse.
        std::vector<GuideDataBase> steps = GuideDataManage::readSteps(text.data(), text.size());
        benchmark::DoNotOptimize(steps.data());
    }
}

void BM_BareParse(benchmark::State& state) {
    const std::string text = tutorialText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document per pass, so no pass starts with memory an earlier one allocated.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
}

// Built on the first call and shared by each later run of BM_AdvanceAtEnd, so the setup happens
// once in the process. The scene must be running before the layer is added to it.
ProMethodGuideLayer* overlay() {
    static ProMethodGuideLayer* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        auto* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        ProMethodGuideLayer* layer = ProMethodGuideLayer::create();
        director->getRunningScene()->addChild(layer);
        // Our own reference keeps the static pointer valid whatever the scene does with the layer.
        // It is taken before the pool is emptied, and emptied by hand because no frame runs here.
        layer->retain();
        director->getAutoreleasePool()->clear();
        return layer;
    }();
    return made;
}

// Steps that wait and do nothing else, ids 1..n.
std::vector<GuideDataBase> waitingSteps(int n) {
    std::vector<GuideDataBase> steps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        steps[static_cast<size_t>(i)].id = i + 1;
        steps[static_cast<size_t>(i)].type = 42;
    }
    return steps;
}

void BM_AdvanceAtEnd(benchmark::State& state) {
    const std::vector<GuideDataBase> steps = waitingSteps(static_cast<int>(state.range(0)));
    GuideDataManage::getInstance()->setGuideData(steps);
    ProMethodGuideLayer* layer = overlay();
    // Standing at the last step makes the search pass over the whole list; with 1,000 steps the
    // current id is 1000.
    layer->setStep(steps.back());
    for (auto _ : state) layer->nextGuide();
    // Checked once, after the timing. Had the layer left the last step, the passes would not all
    // have measured the same search.
    if (layer->getCurrentStep().id != steps.back().id) state.SkipWithError("the tutorial moved past its end");
}

void BM_IdLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ids[static_cast<size_t>(i)] = i + 1;
    int wanted = n;
    for (auto _ : state) {
        // Tells the compiler that wanted may have changed, so it cannot work out the position once
        // and reuse it. For n = 1000 the loop below passes 999 ids and stops at index 999.
        benchmark::DoNotOptimize(wanted);
        size_t at = 0;
        while (at < ids.size() && ids[at] != wanted) ++at;
        benchmark::DoNotOptimize(at);
    }
}

// Shared by the four benchmarks, so both sides of each pair in main exist for the same sizes.
void sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_ReadTutorial)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParse)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceAtEnd)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdLoop)->Apply(sizes)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::LogSink::getInstance()->toMemory(0);
    std::vector<bench_support::Comparison> comparisons;
    for (int n : kSizes) {
        const std::string size = std::to_string(n);
        // The last number is the aim for the ratio: reading may take up to twice the bare parse.
        comparisons.push_back({"read " + size + " steps / bare parse", "BM_ReadTutorial/" + size, "BM_BareParse/" + size, 2});
    }
    for (int n : kSizes) {
        const std::string size = std::to_string(n);
        comparisons.push_back({"advance at the end of " + size + " / id loop", "BM_AdvanceAtEnd/" + size, "BM_IdLoop/" + size, 5});
    }
    // Ten times the steps should take about ten times as long. 12 leaves some room for noise,
    // while quadratic growth would give about 100.
    comparisons.push_back({"read 10000 / 1000 steps", "BM_ReadTutorial/10000", "BM_ReadTutorial/1000", 12});
    return bench_support::runWithMedianRatios(argc, argv, std::move(comparisons));
}
