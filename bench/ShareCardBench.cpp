// The share card's two costly steps.
//
// BM_CardCaptureSave: the card's "all" captured at a scale and saved as "1.png" with its alpha, as
// sharing does. BM_EncodeWrite is its baseline: PngCodec::encode of the same pixels and a write of
// the bytes, what saving costs without the drawing. Aim at scale 1, the capture sharing makes:
// within 1.5x, and under 300 ms; scales 0.25 and 0.5 show how it grows.
//
// BM_DrumSelect: one content-moved step of a drum of N rows (the selection rule and its colours).
// BM_RecolourLoop recolours as many text rows in a plain loop. Aim: under 0.1 ms at 102 rows, and
// growing no faster than the loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/KelTool.h"
#include "course/CourseShare.h"
#include "course/DrumList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/NodeCapture.h"
#include "engine/renderer/PngCodec.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

std::string writable;

engine::Scene* scene() {
    static engine::Scene* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        files->setWritablePath(writable);
        engine::LogSink::getInstance()->toMemory(0);
        engine::Scene* s = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(s);
        return s;
    }();
    return made;
}

engine::Node* card() {
    static engine::Node* all = [] {
        engine::ValueMap info;
        info["name"] = engine::Value("小车");
        CourseShare* share = CourseShare::create(1, CourseInfoMap(info));
        scene()->addChild(share);
        return KelTool::getNodeByName("all", share);
    }();
    return all;
}

float scaleOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.0f; }

void BM_CardCaptureSave(benchmark::State& state) {
    engine::Node* all = card();
    const std::string path = writable + "1.png";
    for (auto _ : state) {
        engine::Image* image = engine::utils::captureNode(all, scaleOf(state));
        if (!image || !image->saveToFile(path, false)) state.SkipWithError("capture not saved");
        engine::Director::getInstance()->getAutoreleasePool()->clear();
    }
}

void BM_EncodeWrite(benchmark::State& state) {
    engine::RefPtr<engine::Image> pixels(engine::utils::captureNode(card(), scaleOf(state)));
    const std::string path = writable + "baseline.png";
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        engine::PngCodec::encode(pixels->getData(), pixels->getWidth(), pixels->getHeight(), true, bytes);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
}

engine::ui::ListView* drumList(int rows, DrumList& drum) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(engine::Size(240, 360));
    scene()->addChild(list);
    drum.attach(list);
    drum.fill(0, rows - 1);
    return list;
}

void BM_DrumSelect(benchmark::State& state) {
    DrumList drum;
    engine::ui::ListView* list = drumList(static_cast<int>(state.range(0)), drum);
    const float top = list->getInnerContainerPosition().y;
    int step = 0;
    for (auto _ : state) {
        // A move of one row at a time down the list and back, as a drag gives them.
        list->setInnerContainerPosition(engine::Vec2(0, top + 120.0f * static_cast<float>(step % 8)));
        ++step;
    }
    list->removeFromParent();
}

void BM_RecolourLoop(benchmark::State& state) {
    DrumList drum;
    engine::ui::ListView* list = drumList(static_cast<int>(state.range(0)), drum);
    std::vector<engine::ui::Text*> rows;
    for (engine::ui::Widget* row : list->getItems()) rows.push_back(static_cast<engine::ui::Text*>(row));
    int step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i]->setTextColor(static_cast<int>(i) == step % 8 ? engine::Color4B(0, 0, 0, 255)
                                                                  : engine::Color4B(255, 255, 255, 255));
        }
        ++step;
    }
    list->removeFromParent();
}

BENCHMARK(BM_CardCaptureSave)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeWrite)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrumSelect)->Arg(14)->Arg(34)->Arg(102)->Arg(306)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecolourLoop)->Arg(14)->Arg(34)->Arg(102)->Arg(306)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    writable = (fs::temp_directory_path() / "orrin-share-bench/").string();
    fs::create_directories(writable);
    std::vector<bench_support::Comparison> comparisons;
    for (int scale : {25, 50, 100}) {
        const std::string arg = "/" + std::to_string(scale);
        // The aim is for the capture sharing makes (scale 1); the smaller ones show the growth.
        comparisons.push_back({"capture + 1.png at " + std::to_string(scale) + "% vs encode + write",
                               "BM_CardCaptureSave" + arg, "BM_EncodeWrite" + arg, scale == 100 ? 1.5 : 0});
    }
    comparisons.push_back({"capture + 1.png at 100% (time)", "BM_CardCaptureSave/100", "", 300e6});
    for (int rows : {14, 34, 102, 306}) {
        const std::string arg = "/" + std::to_string(rows);
        comparisons.push_back({"drum step, " + std::to_string(rows) + " rows vs recolour loop", "BM_DrumSelect" + arg,
                               "BM_RecolourLoop" + arg, 0});
    }
    comparisons.push_back({"drum step, 102 rows (time)", "BM_DrumSelect/102", "", 0.1e6});
    const int result = bench_support::runWithMedianRatios(argc, argv, comparisons);
    fs::remove_all(writable);
    return result;
}
