// The drum picker's per-frame step.
//
// BM_PickerUpdateMap: one updateMap of a picker of N rows on a scene (the limits or the wrap, and
// each row's opacity and scale from its distance to the middle). BM_PickerPlainLoop computes the
// same opacities and scales from the same row positions kept in a plain array: what the row
// effects cost without the scene graph. The run prints the median ratio over interleaved
// repetitions for each N, so the growth in rows shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "ui/ScrollSelector.h"
#include "MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> texts(int rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) out.push_back("row " + std::to_string(i));
    return out;
}

ScrollSelector* makePicker(int rows) {
    static engine::Scene* scene = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(fs::path(__FILE__).parent_path().parent_path().string());
        files->setSearchPaths({"res"});
        engine::LogSink::getInstance()->toMemory(0);
        engine::Scene* made = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(made);
        return made;
    }();
    auto* picker = new ScrollSelector();
    picker->init();
    picker->setIsRepeat(true);
    picker->initUI(texts(rows));
    picker->setPosition(1024, 768);
    scene->addChild(picker, 1);
    picker->release();
    return picker;
}

void BM_PickerUpdateMap(benchmark::State& state) {
    ScrollSelector* picker = makePicker(static_cast<int>(state.range(0)));
    for (auto _ : state) picker->updateMap(1.0f / 60.0f);
    picker->removeFromParent();
}

void BM_PickerPlainLoop(benchmark::State& state) {
    struct Row {
        float y;
        int opacity;
        float scale;
    };
    const int rows = static_cast<int>(state.range(0));
    std::vector<Row> values(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) values[static_cast<size_t>(i)].y = 648.0f + 80.0f * static_cast<float>(i) + 40.0f;
    const float pickerY = 768.0f;
    const float rowHeight = 80.0f;
    for (auto _ : state) {
        for (Row& row : values) {
            const float r = std::min(2.0f, std::fabs(pickerY - row.y) / rowHeight);
            row.opacity = static_cast<int>(255.0f - 125.0f * r);
            row.scale = 1.0f - 0.2f * r;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}

void rowCases(benchmark::internal::Benchmark* b) {
    for (int rows : {10, 50, 100, 200}) b->Arg(rows);
    b->Unit(benchmark::kMicrosecond)->Repetitions(9);
}
BENCHMARK(BM_PickerUpdateMap)->Apply(rowCases);
BENCHMARK(BM_PickerPlainLoop)->Apply(rowCases);

}  // namespace

int main(int argc, char** argv) {
    std::vector<MedianRatioReporter::Pair> pairs;
    for (int rows : {10, 50, 100, 200}) {
        const std::string arg = "/" + std::to_string(rows) + "/repeats:9";
        pairs.push_back({std::to_string(rows) + " rows (us)", "BM_PickerUpdateMap" + arg, "BM_PickerPlainLoop" + arg});
    }
    MedianRatioReporter reporter("updateMap against a loop", pairs);
    return MedianRatioReporter::run(argc, argv, reporter, [] {});
}
