// The programming screen's heavier moments.
//
// BM_CategorySwitch/c: the palette switched to the category of c blocks (2, 3, 4 and 9) from another,
// as a tab tap does: the other category's blocks go, the new ones are built into the list.
// BM_BareBlocks/c frees the other category's palette blocks from a plain node on the running scene
// and builds the new ones there, nothing else.
//
// BM_LanguageChange/n: the "changeLanguage" handler with n blocks on the canvas (50, 100, 200):
// every text again, the palette and the run toggle rebuilt, every canvas block's texts.
//
// BM_ArchiveList/p: the saved-program list filled with p programs of 30 blocks each (25, 50, 100):
// the store read from its file, the cards, their previews, on the screen. BM_Previews/p builds only
// the previews, from the same program texts, into a plain node on the running scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CommonManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "programming/model/ArchiveDataManage.h"
#include "programming/model/ElementMenu.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "programming/model/ProgrammingData.h"
#include "programming/workspace/PaletteCategories.h"
#include "programming/workspace/ProgramControl.h"
#include "programming/workspace/ProgrammingArchiveLayer.h"
#include "programming/workspace/ProgrammingMainLayer.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

// These are category numbers, not sizes. The benchmarks are named by block counts, and categoryOf
// turns a count back into its category, which works because the four counts differ.
const int kCategories[] = {2, 1, 0, 3};  // 2, 4, 3 and 9 blocks
const int kCanvasSizes[] = {50, 100, 200};
const int kProgramCounts[] = {25, 50, 100};
constexpr int kBlocksPerProgram = 30;

// Drops the references held by the autorelease pool. The benchmarks call it with the timer paused
// or outside the loop, so that leftovers of one step are not freed inside the timed part of the
// next.
void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

// Builds the app's screen on the first call and hands out the same one afterwards. The benchmarks
// therefore share one canvas and one palette, and each has to set up the state it measures.
ProgrammingMainLayer* screen() {
    static ProgrammingMainLayer* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        const fs::path writable = fs::temp_directory_path() / "orrin-bench-screen/";
        fs::create_directories(writable);
        // Files the app writes go to a temporary directory, which is created first. Its name ends
        // in a slash, and the slash stays in the string handed on.
        files->setWritablePath(writable.string());
        engine::UserDefault::getInstance()->setBoolForKey("isShowProGuide", true);
        // loadingLangue takes no argument, so the language has to be set before it; both come
        // before the screen is built with its texts.
        CommonManager::getInstance()->language = LANGUAGE_EN;
        CommonManager::getInstance()->loadingLangue();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        ProgrammingMainLayer* s = ProgramControl::screen();
        // This reference is not given back: it keeps the static pointer valid for the whole run,
        // through the drain below and the later ones.
        s->retain();
        drain();
        return s;
    }();
    return made;
}

// The category with that many blocks.
int categoryOf(int blocks) {
    // For 9 the loop tries categories 2, 1 and 0, then returns 3. A count that none of them has
    // falls through to category 0.
    for (int c : kCategories) {
        if (PaletteCategories::count(c) == blocks) return c;
    }
    return 0;
}

// Category 2 gives 0, while 0, 1 and 3 give 2, so a switch does not start from the category it is
// about to show.
int otherThan(int category) { return category == 2 ? 0 : 2; }

void BM_CategorySwitch(benchmark::State& state) {
    ProgrammingMainLayer* s = screen();
    const int category = categoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to the other category untimed. For 9 blocks this shows category 2, and the
        // timed call replaces its two blocks with nine; the two-block run starts from the three
        // blocks of category 0.
        s->showMune(otherThan(category));
        drain();
        state.ResumeTiming();
        s->showMune(category);
    }
}

void buildBlocks(engine::Node* holder, int category) {
    // Runs from the last block to the first, so block 0 is added last: for nine blocks the indexes
    // go from 8 down to 0.
    for (int i = PaletteCategories::count(category) - 1; i >= 0; --i) {
        ElementMenu* block = ElementMenu::create();
        block->initElementByIndex(PaletteCategories::kind(category, i));
        holder->addChild(block);
    }
}

void BM_BareBlocks(benchmark::State& state) {
    // Called for its effects alone: it sets the resource paths and starts the scene that
    // getRunningScene returns below.
    screen();
    const int category = categoryOf(static_cast<int>(state.range(0)));
    engine::Node* holder = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(holder);
    // This reference outlives removeFromParent after the loop, so the release that follows still
    // has a live node to act on.
    holder->retain();
    for (auto _ : state) {
        state.PauseTiming();
        holder->removeAllChildren();
        buildBlocks(holder, otherThan(category));
        // The pool's references go here, so that the timed removeAllChildren destroys the old
        // blocks itself instead of leaving them to a later drain.
        drain();
        state.ResumeTiming();
        holder->removeAllChildren();
        buildBlocks(holder, category);
    }
    holder->removeFromParent();
    holder->release();
}

void fillCanvas(ProgrammingMainLayer* s, int count) {
    s->clearCanvas();
    for (int i = 0; i < count; ++i) {
        ElementNormal* block = ElementNormal::create();
        s->getEditingLayer()->addChild(block);
        // Kinds run from 1 to 21 and start over: block 0 gets 1, block 20 gets 21, block 21 gets 1
        // again. Fifty blocks are two full rounds and eight more.
        block->initElementByIndex(1 + i % 21);
        ElementOperation::getInstance()->addElementUnitSingle(block);
    }
    drain();
}

void BM_LanguageChange(benchmark::State& state) {
    ProgrammingMainLayer* s = screen();
    fillCanvas(s, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Calls the handler directly with the language unchanged, so each iteration repeats the
        // same work on the same n blocks. What the pool holds afterwards is freed untimed.
        s->initText();
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    // The canvas is shared, so it is left empty for whichever benchmark runs next.
    s->clearCanvas();
    drain();
}

// A real program of n blocks, as the app saves it.
std::string programText(int n) {
    ProgrammingMainLayer* s = screen();
    s->clearCanvas();
    ElementUnit* last = nullptr;
    for (int i = 0; i < n; ++i) {
        ElementNormal* block = ElementNormal::create();
        s->getEditingLayer()->addChild(block);
        block->initElementByIndex(i % 2 ? ELEMENT_WAIT : ELEMENT_MOTOR_SPEED);
        // The first block has nothing above it and is registered on its own; each later one hangs
        // below the block before. Thirty blocks thus form one chain, fifteen ELEMENT_MOTOR_SPEED
        // and fifteen ELEMENT_WAIT in turn.
        if (last) {
            last->setChildrenBottom(block);
        } else {
            ElementOperation::getInstance()->addElementUnitSingle(block);
        }
        last = block;
    }
    // The text is taken while the chain is still on the canvas; clearing first would leave nothing
    // to save.
    const std::string text = ProgrammingData::getInstance()->getCruProgrammingJson();
    s->clearCanvas();
    drain();
    return text;
}

void saveArchive(int programs) {
    // Made on the first call and reused, so runs differ in the number of programs and not in their
    // content. Making it empties the shared canvas.
    static const std::string program = programText(kBlocksPerProgram);
    ArchiveDataManage* store = ArchiveDataManage::getInstance();
    std::vector<ArchiveDataBase> records;
    // The first argument stays distinct within a list: 25 programs get 1000 to 1024.
    for (int i = 0; i < programs; ++i) records.emplace_back(1000 + i, "Program " + std::to_string(i), program);
    store->setArchiveData(records);
    store->updateServerArchive();
}

void BM_ArchiveList(benchmark::State& state) {
    ProgrammingMainLayer* s = screen();
    saveArchive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProgrammingArchiveLayer* list = ProgrammingArchiveLayer::create();
        // The list is filled before it joins the screen, and both steps are timed. Taking it down
        // is not, so the next iteration starts without an old list.
        list->refrushListview();
        s->addChild(list);
        state.PauseTiming();
        list->removeFromParent();
        drain();
        state.ResumeTiming();
    }
}

void BM_Previews(benchmark::State& state) {
    screen();
    saveArchive(static_cast<int>(state.range(0)));
    // Copied before the loop, so fetching the records stays out of this figure.
    const std::vector<ArchiveDataBase> records = ArchiveDataManage::getInstance()->getArchiveData();
    engine::Node* holder = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(holder);
    holder->retain();
    for (auto _ : state) {
        for (const ArchiveDataBase& record : records) {
            engine::Node* preview = engine::Node::create();
            holder->addChild(preview);
            ProgrammingData::getInstance()->jsonLoadingByData(record.ArchiveJSON, preview, false);
        }
        state.PauseTiming();
        holder->removeAllChildren();
        drain();
        state.ResumeTiming();
    }
    holder->removeFromParent();
    holder->release();
}

// An argument becomes part of the benchmark's name, so 9 gives "BM_CategorySwitch/9", the form
// main builds. Apply calls this at registration, before main, so PaletteCategories::count has to
// answer without the screen.
void categorySizes(benchmark::internal::Benchmark* b) {
    for (int c : kCategories) b->Arg(PaletteCategories::count(c));
}
void canvasSizes(benchmark::internal::Benchmark* b) {
    for (int n : kCanvasSizes) b->Arg(n);
}
void programCounts(benchmark::internal::Benchmark* b) {
    for (int n : kProgramCounts) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_CategorySwitch)->Apply(categorySizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBlocks)->Apply(categorySizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LanguageChange)->Apply(canvasSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveList)->Apply(programCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Previews)->Apply(programCounts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Nobody reads the log here: nothing is formatted.
    engine::LogSink::getInstance()->toMemory(0);
    std::vector<bench_support::Comparison> comparisons;
    for (int c : kCategories) {
        const std::string n = std::to_string(PaletteCategories::count(c));
        // The aim is the nine-block category's; the smaller ones show the switch's fixed part.
        comparisons.push_back({"category of " + n + " / bare blocks", "BM_CategorySwitch/" + n, "BM_BareBlocks/" + n,
                               n == "9" ? 1.2 : 0.0});
    }
    comparisons.push_back({"category of 9", "BM_CategorySwitch/9", "", 1e6});
    comparisons.push_back({"language change, 100 blocks", "BM_LanguageChange/100", "", 5e6});
    // At a cost proportional to the blocks, twice as many take 2.0 times as long; 2.2 leaves a
    // tenth above that. The names have to match sizes in kCanvasSizes.
    comparisons.push_back({"language change, 200 / 100 blocks", "BM_LanguageChange/200", "BM_LanguageChange/100", 2.2});
    for (int p : kProgramCounts) {
        const std::string n = std::to_string(p);
        // Just the 50-program pair carries the figure 1.5; those of 25 and 100 get 0.0.
        comparisons.push_back({"list of " + n + " programs / previews", "BM_ArchiveList/" + n, "BM_Previews/" + n,
                               p == 50 ? 1.5 : 0.0});
    }
    comparisons.push_back({"list of 50 programs", "BM_ArchiveList/50", "", 200e6});
    comparisons.push_back({"list of 100 / 50 programs", "BM_ArchiveList/100", "BM_ArchiveList/50", 2.2});
    return bench_support::runWithMedianRatios(argc, argv, std::move(comparisons));
}
