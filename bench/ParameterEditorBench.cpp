// The parameter editors.
//
// BM_Open<Editor>: an editor made and put on the screen until it is ready to take a tap (the colour
// chooser with 14 colours, the sound chooser's ten-row tab), layouts already cached; its baseline
// BM_Bare<Editor> builds the same layout files bare, as many times as the editor loads them.
// BM_OpenVariables/N: the variable editor over N user variables (linear: each size against the
// tenth of it). BM_AddVariable/N: one more variable into a table of N, written to the file, against
// BM_BareWrite/N, RapidJSON writing the same table to the same folder. BM_MeterFrame: the loudness
// selector's frame step between samples, against an absolute aim (no Java call there).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/ColorEdit.h"
#include "programming/workspace/EquipmentStateLayer.h"
#include "programming/workspace/KeyboardLayer.h"
#include "programming/workspace/MusicEdit.h"
#include "programming/workspace/VariableEdit.h"
#include "programming/workspace/VolumeSelector.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

// The trailing slash matters, because BM_BareWrite appends its file name to this string directly.
std::string folder() { return (fs::temp_directory_path() / "orrin-bench-editors/").string(); }

engine::Scene* scene() {
    // The setup runs once, on the first call from whichever benchmark comes first, and later calls
    // return the same running scene. The resource root and search paths are set before anything
    // loads a layout, and the folder is emptied so that files of an earlier run do not carry over.
    static engine::Scene* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        fs::remove_all(folder());
        files->setWritablePath(folder());
        engine::LogSink::getInstance()->toMemory(0);
        engine::Scene* s = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(s);
        std::vector<DeviceInfo> modules;
        // The number of devices goes with the 14 swatch layouts that BM_BareColour builds, so
        // change both together.
        for (int c = 0; c < 14; ++c) modules.push_back(DeviceInfo{"", c + 1, c, 0, 17091, {}});
        CommonManager::getInstance()->setDeviceList(modules);
        return s;
    }();
    return made;
}

// A frame, as the app would have after closing an editor: the release pool drained and the
// actions of the nodes gone dropped.
void drain() { engine::Director::getInstance()->mainLoop(0.0f); }

// Times the whole round: creating the editor, adding it to the scene, the optional Ready step,
// removal and the frame that clears up. Clearing up inside the loop keeps the nodes of one
// iteration from piling up into the next. An editor without a Ready step leaves the pointer null
// and the step is skipped.
template <class Editor, void (*Ready)(Editor*) = nullptr>
void BM_Open(benchmark::State& state) {
    engine::Scene* s = scene();
    for (auto _ : state) {
        Editor* editor = Editor::create();
        if (!editor) {
            state.SkipWithError("no editor");
            return;
        }
        s->addChild(editor, 1);
        if (Ready) Ready(editor);
        editor->removeFromParent();
        drain();
    }
}

void tenRows(MusicEdit* music) {
    // initList() takes no argument, so the tab has to be chosen before the list is built.
    music->setCruIndex(1);
    music->initList();
}

// The layouts an editor builds: the file and how many times.
void BM_Bare(benchmark::State& state, std::vector<std::pair<const char*, int>> files) {
    // Called only for its setup, since the loader needs the resource paths. The nodes built here
    // are never added to the scene.
    scene();
    engine::LayoutLoader* loader = engine::LayoutLoader::getInstance();
    for (auto _ : state) {
        for (const auto& file : files) {
            for (int i = 0; i < file.second; ++i) benchmark::DoNotOptimize(loader->createNode(file.first));
        }
        // BM_Open ends its iterations with the same frame, so its cost is on both sides of the
        // ratio.
        drain();
    }
}

void fillVariables(int count) {
    // The instance is dropped and its file deleted before the next getInstance(), so the table
    // starts again from the built-in variables and not from what an earlier benchmark saved.
    ProgrammingData::destroyInstance();
    fs::remove(ProgrammingData::variableFilePath());
    std::vector<VariableData> table = ProgrammingData::getInstance()->getVariableData();
    // The new entries go after the built-in ones, an order BM_BareWrite relies on. A count of 100
    // adds v0 to v99 with the IDs 1000000 to 1000099.
    for (int i = 0; i < count; ++i) table.push_back({1000000 + i, 0.0f, "v" + std::to_string(i), 0});
    ProgrammingData::getInstance()->setVariableData(table);
}

void BM_OpenVariables(benchmark::State& state) {
    engine::Scene* s = scene();
    // Filling the table stays outside the loop, so only opening and closing the editor over it is
    // timed.
    fillVariables(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        VariableEdit* editor = VariableEdit::create();
        s->addChild(editor, 1);
        editor->removeFromParent();
        drain();
    }
}

// The editor as it opens on a fresh install: the built-in variables only, whatever the benchmark
// before left in the table.
void BM_OpenVariable(benchmark::State& state) {
    fillVariables(0);
    BM_Open<VariableEdit>(state);
}

void BM_AddVariable(benchmark::State& state) {
    // Runs before the table is filled, so that the writable path already points to the benchmark's
    // own folder.
    scene();
    fillVariables(static_cast<int>(state.range(0)));
    ProgrammingData* data = ProgrammingData::getInstance();
    // A copy of the table at its starting size. Each iteration puts it back with the clock
    // stopped, because otherwise the table would grow by one per iteration and the time would no
    // longer belong to N.
    const std::vector<VariableData> table = data->getVariableData();
    for (auto _ : state) {
        data->addVariable({5, 0.0f, "added", 0});
        state.PauseTiming();
        data->setVariableData(table);
        state.ResumeTiming();
    }
}

void BM_BareWrite(benchmark::State& state) {
    scene();
    fillVariables(static_cast<int>(state.range(0)));
    const std::vector<VariableData> table = ProgrammingData::getInstance()->getVariableData();
    const std::string path = folder() + "bare.json";
    for (auto _ : state) {
        // A new buffer for each iteration, so growing it from empty is part of the time.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("RootArray");
        writer.StartArray();
        // Skips the built-in variables at the front, which leaves the N entries that
        // fillVariables() appended.
        for (size_t i = ProgrammingData::kBuiltInCount; i < table.size(); ++i) {
            writer.StartObject();
            writer.Key("variableID");
            writer.Int(table[i].variableID);
            writer.Key("variableName");
            writer.String(table[i].variableName.c_str());
            writer.Key("variableType");
            writer.Int(table[i].variableType);
            writer.EndObject();
        }
        // One more record with the values BM_AddVariable adds, so N = 100 writes 101 records.
        writer.StartObject();
        writer.Key("variableID");
        writer.Int(5);
        writer.Key("variableName");
        writer.String("added");
        writer.Key("variableType");
        writer.Int(0);
        writer.EndObject();
        writer.EndArray();
        writer.EndObject();
        // The file write belongs in the timed part, because addVariable() is measured with its
        // write as well.
        engine::FileUtils::getInstance()->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), path);
    }
}

void BM_MeterFrame(benchmark::State& state) {
    engine::Scene* s = scene();
    VolumeSelector* selector = VolumeSelector::create();
    s->addChild(selector, 1);
    // One selector serves all iterations and updateMap() is called directly, so neither creating
    // it nor the rest of a frame is counted.
    for (auto _ : state) selector->updateMap(0.0f);
    selector->removeFromParent();
}

}  // namespace

// The names set here must be "BM_Open" and "BM_Bare" followed by the same word, because main()
// puts them together that way to find each pair.
BENCHMARK_TEMPLATE(BM_Open, ColorEdit)->Name("BM_OpenColour")->Unit(benchmark::kMicrosecond);
// The counts repeat how often the editor loads each layout. If an editor comes to load one more or
// less often, its count here must follow, or the ratio compares unequal work.
BENCHMARK_CAPTURE(BM_Bare, colour, {{ColorEdit::kLayout, 1}, {ColorEdit::kSwatchLayout, 14}})->Name("BM_BareColour")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Open, MusicEdit, &tenRows)->Name("BM_OpenSounds")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, sounds, {{MusicEdit::kLayout, 1}, {MusicEdit::kRowLayout, 19}})->Name("BM_BareSounds")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Open, KeyboardLayer)->Name("BM_OpenKeyboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, keyboard, {{KeyboardLayer::kLayout, 1}})->Name("BM_BareKeyboard")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Open, EquipmentStateLayer)->Name("BM_OpenDirection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, direction, {{EquipmentStateLayer::kLayout, 1}})->Name("BM_BareDirection")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenVariable)->Unit(benchmark::kMicrosecond);
// The five rows belong to the table that fillVariables(0) leaves, not to a filled one.
BENCHMARK_CAPTURE(BM_Bare, variable, {{VariableEdit::kLayout, 1}, {VariableListEditor::kRowLayout, 5}})->Name("BM_BareVariable")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Open, VolumeSelector)->Name("BM_OpenLoudness")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, loudness, {{VolumeSelector::kLayout, 1}})->Name("BM_BareLoudness")->Unit(benchmark::kMicrosecond);
// The sizes go up in steps of ten because main() compares each one with the size before it.
BENCHMARK(BM_OpenVariables)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_AddVariable)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeterFrame)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    // "Colour", for example, pairs BM_OpenColour with BM_BareColour.
    for (const char* editor : {"Colour", "Sounds", "Keyboard", "Direction", "Variable", "Loudness"}) {
        comparisons.push_back({std::string("open ") + editor + " / bare layouts", std::string("BM_Open") + editor,
                               std::string("BM_Bare") + editor, 2.0});
    }
    // For ten times the variables, linear work gives a ratio near 10 and quadratic work one near
    // 100, so 12.0 tells them apart and still allows for some noise.
    comparisons.push_back({"open 1000 variables / 100", "BM_OpenVariables/1000", "BM_OpenVariables/100", 12.0});
    comparisons.push_back({"open 10000 variables / 1000", "BM_OpenVariables/10000", "BM_OpenVariables/1000", 12.0});
    comparisons.push_back({"add at 1000 / at 100", "BM_AddVariable/1000", "BM_AddVariable/100", 12.0});
    comparisons.push_back({"add at 10000 / at 1000", "BM_AddVariable/10000", "BM_AddVariable/1000", 12.0});
    for (const char* n : {"100", "1000", "10000"}) {
        comparisons.push_back({std::string("add / bare write, ") + n, std::string("BM_AddVariable/") + n,
                               std::string("BM_BareWrite/") + n, 2.0});
    }
    // Has no baseline to divide by, so the figure is a time, in the nanoseconds the benchmark is
    // registered with.
    comparisons.push_back({"meter frame (ns)", "BM_MeterFrame", "", 1000.0});
    const int status = bench_support::runWithMedianRatios(argc, argv, comparisons);
    std::error_code ec;
    // With an error code remove_all() reports a failed clean-up there instead of throwing, so the
    // status of the run is still returned.
    fs::remove_all(folder(), ec);
    return status;
}
