// The block program's hot paths, each at several sizes against a baseline of the same size; the
// median ratios of interleaved repetitions are printed at the end.
//
// BM_Tick/N: one 0.1 s tick of the editing controller over N listed blocks, a tenth of them waits
// counting their time. The blocks are registered in a shuffled order, so list order and memory
// order differ as they do after editing. Baseline BM_FlagLoop/N: a loop over N plain records,
// a tenth of them flagged, adding the tick to those.
//
// BM_TickHats/H: one tick with H active loudness hats (below their threshold, so they keep
// polling) among 10 H listed blocks. Baseline BM_SoundRead: one read of the microphone level
// through the Java bridge.
//
// BM_WriteProgram/N writes a canvas of N blocks (chains of 100, values in their slots) as program
// JSON; baseline BM_BareWrite/N serialises the same text's parsed document with RapidJSON alone.
// BM_ReadProgram/N reads that text onto a canvas (block building included); baseline
// BM_BareParse/N parses it alone.
//
// BM_DetectionPass100: one detection pass of a drag over 100 canvas blocks, with the dragged block
// over no target (every block tried) and over the last listed block (the marker kept).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "android/JavaLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "platform/NativeHandlers.h"
#include "programming/model/BaseProgrammingActor.h"
#include "programming/model/ElementImage.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "platform/AudioService.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

engine::Node* freshCanvas() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        files->setWritablePath((fs::temp_directory_path() / "orrin-bench-program/").string());
        registerNativeHandlers();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    }
    ElementOperation::getInstance()->cleanAllElement();
    engine::Node* canvas = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(canvas);
    ElementOperation::getInstance()->setCruEditingLayer(canvas);
    return canvas;
}

void dropCanvas(engine::Node* canvas) {
    ElementOperation::getInstance()->cleanAllElement();
    canvas->removeFromParent();
    drain();
}

ElementNormal* put(engine::Node* canvas, eElementIndex kind, float x = 0, float y = 0) {
    ElementNormal* block = ElementNormal::create();
    block->setPosition(x, y);
    canvas->addChild(block);
    block->initElementByIndex(kind);
    ElementOperation::getInstance()->addElementUnitSingle(block);
    return block;
}

void setTitle(ElementUnit* b, const char* node, const char* text) {
    if (engine::ui::Button* button = b->getActor()->getParameterButton(node)) button->setTitleText(text);
}

// Ten chains of 100 statements of mixed kinds, every statement's first slot filled with a value.
void buildProgram(engine::Node* canvas, int chains, int perChain) {
    static const eElementIndex statements[] = {ELEMENT_MOTOR_SPEED, ELEMENT_WAIT, ELEMENT_SET_VARIABLE,
                                               ELEMENT_CHANGE_VARIABLE, ELEMENT_PLAY_SOUND};
    static const eElementIndex values[] = {ELEMENT_NUMBER, ELEMENT_COMPARE, ELEMENT_ARITHMETIC, ELEMENT_VARIABLE,
                                           ELEMENT_RANDOM};
    int made = 0;
    for (int c = 0; c < chains; ++c) {
        ElementUnit* last = put(canvas, ELEMENT_WHEN_LIGHT, 300.0f * c, 1400);
        ++made;
        while (made < (c + 1) * perChain) {
            ElementUnit* s = put(canvas, statements[made % 5]);
            last->addChildrenElement(s);
            last = s;
            ++made;
            if (s->getIsOpenCentr() && made < (c + 1) * perChain) {
                s->addChildrenElement(put(canvas, values[made % 5]));
                ++made;
            }
        }
    }
}

void BM_FlagLoop(benchmark::State& state) {
    struct Record {
        bool active;
        float elapsed;
    };
    std::vector<Record> records(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < records.size(); i += 10) records[i].active = true;
    for (auto _ : state) {
        for (Record& r : records) {
            if (r.active) r.elapsed += 0.1f;
        }
        benchmark::DoNotOptimize(records.data());
    }
}

// Builds `count` blocks of the given kinds and lists them in a fixed shuffled order; `active` says
// which of them (by creation) start.
template <class Kind, class Active>
void putShuffled(engine::Node* canvas, int count, Kind kind, Active active, const char* node) {
    std::vector<ElementNormal*> blocks;
    blocks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ElementNormal* block = ElementNormal::create();
        canvas->addChild(block);
        block->initElementByIndex(kind(i));
        blocks.push_back(block);
    }
    std::mt19937 shuffle(7);
    std::shuffle(blocks.begin(), blocks.end(), shuffle);
    for (ElementNormal* block : blocks) ElementOperation::getInstance()->addElementUnitSingle(block);
    for (int i = 0; i < count; ++i) {
        ElementUnit* block = blocks[static_cast<size_t>(i)];
        if (!active(block)) continue;
        // Waits and thresholds no run of the benchmark reaches (a float count of tenths stops
        // growing long before).
        setTitle(block, node, "2000000000");
        block->runElement();
    }
}

void BM_Tick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Node* canvas = freshCanvas();
    putShuffled(
        canvas, count,
        [](int i) { return i % 10 == 0 ? ELEMENT_WAIT : i % 2 ? ELEMENT_MOTOR_SPEED : ELEMENT_NUMBER; },
        [](ElementUnit* b) { return b->getIndex() == ELEMENT_WAIT; }, "vacancy_input");
    ElementOperation* operation = ElementOperation::getInstance();
    for (auto _ : state) operation->myupdate(0.1f);
    state.SetLabel(std::to_string(count / 10) + " waits counting");
    dropCanvas(canvas);
}

void BM_TickHats(benchmark::State& state) {
    const int hats = static_cast<int>(state.range(0));
    engine::Node* canvas = freshCanvas();
    android::JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = "10";
    putShuffled(
        canvas, hats * 10,
        [](int i) { return i % 10 == 0 ? ELEMENT_WHEN_LOUDER : i % 2 ? ELEMENT_MOTOR_SPEED : ELEMENT_NUMBER; },
        [](ElementUnit* b) { return b->getIndex() == ELEMENT_WHEN_LOUDER; }, "FileNode_1");
    ElementOperation* operation = ElementOperation::getInstance();
    for (auto _ : state) operation->myupdate(0.1f);
    state.SetLabel(std::to_string(hats) + " loudness hats polling");
    dropCanvas(canvas);
}

void BM_SoundRead(benchmark::State& state) {
    android::JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = "10";
    AudioService* audio = AudioService::getInstance();
    for (auto _ : state) {
        std::string level = audio->soundSend("");
        benchmark::DoNotOptimize(level.data());
    }
}

const std::string& programText(int blocks) {
    static std::map<int, std::string> texts;
    std::string& text = texts[blocks];
    if (text.empty()) {
        engine::Node* canvas = freshCanvas();
        buildProgram(canvas, blocks / 100, 100);
        text = ProgrammingData::getInstance()->getCruProgrammingJson();
        dropCanvas(canvas);
    }
    return text;
}

void BM_WriteProgram(benchmark::State& state) {
    engine::Node* canvas = freshCanvas();
    buildProgram(canvas, static_cast<int>(state.range(0)) / 100, 100);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = ProgrammingData::getInstance()->getCruProgrammingJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    dropCanvas(canvas);
}

void BM_BareWrite(benchmark::State& state) {
    const std::string& text = programText(static_cast<int>(state.range(0)));
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadProgram(benchmark::State& state) {
    const std::string& text = programText(static_cast<int>(state.range(0)));
    engine::Node* canvas = freshCanvas();
    for (auto _ : state) {
        ProgrammingData::getInstance()->jsonLoadingByData(text, canvas, true);
        state.PauseTiming();
        ElementOperation::getInstance()->cleanAllElement();
        canvas->removeAllChildren();
        drain();
        state.ResumeTiming();
    }
    dropCanvas(canvas);
}

void BM_BareParse(benchmark::State& state) {
    const std::string& text = programText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsArray());
    }
}

void BM_DetectionPass100(benchmark::State& state) {
    const bool overTarget = state.range(0) == 1;
    engine::Node* canvas = freshCanvas();
    ElementUnit* last = nullptr;
    for (int i = 0; i < 100; ++i) {
        last = put(canvas, i % 3 ? ELEMENT_WAIT : ELEMENT_COMPARE, 200.0f + 150.0f * (i % 10), 1400.0f - 140.0f * (i / 10));
    }
    ElementNormal* dragged = ElementNormal::create();
    canvas->addChild(dragged);
    dragged->initElementByIndex(ELEMENT_PLAY_SOUND);
    const engine::Vec2 at = overTarget ? last->convertToWorldSpace(last->getImages()[0]->getPointTargetBottom())
                                       : engine::Vec2(5000, 5000);
    dragged->setPosition(canvas->convertToNodeSpace(at));
    ElementOperation* operation = ElementOperation::getInstance();
    operation->setSelectElementUnit(dragged);
    for (auto _ : state) operation->detectUpdate(0);
    state.SetLabel(overTarget ? "over the last block" : "over no target");
    operation->removeElementSign();
    operation->setSelectElementUnit(nullptr);
    dropCanvas(canvas);
}

}  // namespace

const std::vector<int> kTickSizes = {100, 1000, 3000, 10000};
const std::vector<int> kHatCounts = {30, 300, 1000};
const std::vector<int> kProgramSizes = {100, 1000, 5000};

template <const std::vector<int>& sizes>
void sized(benchmark::internal::Benchmark* b) {
    for (int n : sizes) b->Arg(n);
}

BENCHMARK(BM_FlagLoop)->Apply(sized<kTickSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Apply(sized<kTickSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickHats)->Apply(sized<kHatCounts>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteProgram)->Apply(sized<kProgramSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWrite)->Apply(sized<kProgramSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadProgram)->Apply(sized<kProgramSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParse)->Apply(sized<kProgramSizes>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectionPass100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Nobody reads the log here: nothing is formatted.
    engine::LogSink::getInstance()->toMemory(0);
    std::vector<bench_support::Comparison> comparisons;
    for (int n : kTickSizes) {
        const std::string size = std::to_string(n);
        comparisons.push_back({"tick over " + size + " blocks / flag loop", "BM_Tick/" + size, "BM_FlagLoop/" + size});
    }
    // Linear: 100 times the blocks, at most 120 times the time.
    comparisons.push_back({"tick over 10000 blocks / over 100", "BM_Tick/10000", "BM_Tick/100", 120});
    for (int n : kHatCounts) {
        const std::string size = std::to_string(n);
        comparisons.push_back({"tick with " + size + " loudness hats / one read", "BM_TickHats/" + size, "BM_SoundRead"});
    }
    comparisons.push_back({"tick with 300 loudness hats", "BM_TickHats/300", "", 100e3});
    for (int n : kProgramSizes) {
        const std::string size = std::to_string(n);
        comparisons.push_back({"write " + size + " blocks / bare write", "BM_WriteProgram/" + size, "BM_BareWrite/" + size});
    }
    for (int n : kProgramSizes) {
        const std::string size = std::to_string(n);
        comparisons.push_back({"read " + size + " blocks / bare parse", "BM_ReadProgram/" + size, "BM_BareParse/" + size});
    }
    return bench_support::runWithMedianRatios(argc, argv, std::move(comparisons));
}
