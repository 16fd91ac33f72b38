// The block program's hot paths.
//
// BM_Tick1000Blocks: one 0.1 s tick of the editing controller over 1,000 listed blocks, 100 of
// them active. `waits`: the active blocks are waits counting their time; `hats`: they are loudness
// hats, each reading the microphone level through the Java bridge every tick. BM_FlagLoop1000 is
// the floor: a loop over 1,000 plain records testing one flag.
//
// BM_WriteProgram1000 writes the canvas of 1,000 blocks (ten chains of 100, with values in their
// slots) as program JSON; BM_BareWrite1000 serialises the same text's parsed document with
// RapidJSON alone. BM_ReadProgram1000 reads that text onto a canvas (block building included);
// BM_BareParse1000 parses it alone.
//
// BM_DetectionPass100: one detection pass of a drag over 100 canvas blocks, with the dragged block
// over no target (every block tried) and over the last listed block (the marker kept).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "android/JavaLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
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

namespace fs = std::filesystem;

namespace {

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

engine::Node* freshCanvas() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(fs::path(__FILE__).parent_path().parent_path().string());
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

void BM_FlagLoop1000(benchmark::State& state) {
    struct Record {
        bool active;
        float elapsed;
    };
    std::vector<Record> records(1000);
    for (size_t i = 0; i < records.size(); i += 10) records[i].active = true;
    for (auto _ : state) {
        for (Record& r : records) {
            if (r.active) r.elapsed += 0.1f;
        }
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_Tick1000Blocks(benchmark::State& state) {
    const bool hats = state.range(0) == 1;
    engine::Node* canvas = freshCanvas();
    android::JavaLayer::getInstance()->sdkCommonUtils().settings().soundLevel = "10";
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0) {
            ElementUnit* b = put(canvas, hats ? ELEMENT_WHEN_LOUDER : ELEMENT_WAIT);
            setTitle(b, hats ? "FileNode_1" : "vacancy_input", "1000000");
            b->runElement();
        } else {
            put(canvas, i % 2 ? ELEMENT_MOTOR_SPEED : ELEMENT_NUMBER);
        }
    }
    ElementOperation* operation = ElementOperation::getInstance();
    for (auto _ : state) operation->myupdate(0.1f);
    state.SetLabel(hats ? "100 loudness hats polling" : "100 waits counting");
    dropCanvas(canvas);
}

std::string programText() {
    static std::string text;
    if (text.empty()) {
        engine::Node* canvas = freshCanvas();
        buildProgram(canvas, 10, 100);
        text = ProgrammingData::getInstance()->getCruProgrammingJson();
        dropCanvas(canvas);
    }
    return text;
}

void BM_WriteProgram1000(benchmark::State& state) {
    engine::Node* canvas = freshCanvas();
    buildProgram(canvas, 10, 100);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = ProgrammingData::getInstance()->getCruProgrammingJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    dropCanvas(canvas);
}

void BM_BareWrite1000(benchmark::State& state) {
    const std::string text = programText();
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

void BM_ReadProgram1000(benchmark::State& state) {
    const std::string text = programText();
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

void BM_BareParse1000(benchmark::State& state) {
    const std::string text = programText();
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

BENCHMARK(BM_FlagLoop1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick1000Blocks)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteProgram1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWrite1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadProgram1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectionPass100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
