// Block building and tree editing.
//
// BM_BuildAndLayOutBlocks/n: n canvas blocks (250, 1,000, 4,000) of every kind in turn, each from
// its kind's layout (read and parsed once, then taken from the loader's cache), the statements hung
// into one long chain, values put into free slots, then the whole tree laid out from its top block.
// The blocks are freed inside the timed loop. BM_CloneLayouts/n builds the same n layout trees from
// the cache and nothing more: what a block costs beyond its node tree is the difference.
//
// BM_MoveSubtree/k: a chain of 1,000 blocks; the last k blocks are lifted off (with everything
// below the lifted block, as a press on its left half does), moved, and hung back where they were.
// The cost should grow with k, not with the 1,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "programming/model/ElementNormal.h"
#include "programming/model/ElementOperation.h"
#include "support/MedianRatioReporter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlocks = 1000;

void drain() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

void useRepositoryResources() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* files = engine::FileUtils::getInstance();
    // The compiler may name this file relatively; resolved names must come out absolute.
    files->setResourceRoot(fs::absolute(fs::path(__FILE__)).parent_path().parent_path().string());
    files->setSearchPaths({"res"});
    files->setWritablePath((fs::temp_directory_path() / "orrin-bench-blocks/").string());
}

// Builds `count` blocks under `canvas`, statements chained below the first, values in free slots.
ElementUnit* buildProgram(engine::Node* canvas, int count) {
    ElementUnit* top = nullptr;
    ElementUnit* last = nullptr;
    std::vector<ElementUnit*> openSlots;
    for (int i = 0; i < count; ++i) {
        const eElementIndex kind = 1 + i % 21;
        ElementNormal* block = ElementNormal::create();
        canvas->addChild(block);
        block->initElementByIndex(kind);
        if (block->getIsLoadCentr()) {
            if (!openSlots.empty()) {
                openSlots.back()->setChildrenCentr(block);
                openSlots.pop_back();
            }
        } else if (block->getIsOpenTop() && last && last->getIsOpenBottom()) {
            last->setChildrenBottom(block);
            last = block;
        } else if (!top) {
            top = last = block;
        }
        if (block->getIsOpenCentr() && !block->getIsLoadCentr()) openSlots.push_back(block);
    }
    return top;
}

void BM_BuildAndLayOutBlocks(benchmark::State& state) {
    useRepositoryResources();
    const int count = static_cast<int>(state.range(0));
    engine::Node* canvas = engine::Node::create();
    canvas->retain();
    ElementOperation::getInstance()->setCruEditingLayer(canvas);
    buildProgram(canvas, count);  // the first build reads and parses every kind's layout
    canvas->removeAllChildren();
    drain();
    for (auto _ : state) {
        ElementUnit* top = buildProgram(canvas, count);
        top->orderChildren();
        benchmark::DoNotOptimize(top->getElementSizeAndChildren());
        canvas->removeAllChildren();
        drain();
    }
    canvas->release();
}

void BM_CloneLayouts(benchmark::State& state) {
    useRepositoryResources();
    const int count = static_cast<int>(state.range(0));
    auto* loader = engine::LayoutLoader::getInstance();
    engine::Node* holder = engine::Node::create();
    holder->retain();
    char name[64];
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "csb/programming/element_node_%03d.csb", 1 + i % 21);
            engine::Node* tree = loader->createNode(name);
            if (!tree) {
                state.SkipWithError("layout not built");
                return;
            }
            holder->addChild(tree);
        }
        holder->removeAllChildren();
        drain();
    }
    holder->release();
}

void BM_MoveSubtree(benchmark::State& state) {
    useRepositoryResources();
    const int moved = static_cast<int>(state.range(0));
    engine::Node* canvas = engine::Node::create();
    canvas->retain();
    std::vector<ElementUnit*> chain;
    for (int i = 0; i < kBlocks; ++i) {
        ElementNormal* block = ElementNormal::create();
        canvas->addChild(block);
        block->initElementByIndex(i == 0 ? ELEMENT_WHEN_LIGHT : (i % 2 ? ELEMENT_WAIT : ELEMENT_MOTOR_SPEED));
        if (!chain.empty()) chain.back()->setChildrenBottom(block);
        chain.push_back(block);
    }
    chain.front()->orderChildren();
    drain();
    ElementUnit* lifted = chain[kBlocks - moved];
    ElementUnit* above = chain[kBlocks - moved - 1];
    for (auto _ : state) {
        lifted->removeFromParentElement();
        lifted->setElementParent(nullptr);
        lifted->setElementMove(engine::Vec2(30, -20));
        lifted->setElementMove(engine::Vec2(-30, 20));
        above->addChildrenElement(lifted);
        lifted->orderChildren();
    }
    state.SetComplexityN(moved);
    canvas->release();
    drain();
}

}  // namespace

BENCHMARK(BM_BuildAndLayOutBlocks)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_CloneLayouts)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_MoveSubtree)->Arg(10)->Arg(100)->Arg(999)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

int main(int argc, char** argv) {
    return bench_support::runWithMedianRatios(
        argc, argv,
        {{"1,000 blocks built and laid out", "BM_BuildAndLayOutBlocks/1000", "", 12e6},
         {"4,000 blocks / 1,000 blocks", "BM_BuildAndLayOutBlocks/4000", "BM_BuildAndLayOutBlocks/1000", 0},
         {"1,000 blocks / 1,000 layout trees", "BM_BuildAndLayOutBlocks/1000", "BM_CloneLayouts/1000", 0},
         {"moving 999 blocks / moving 10", "BM_MoveSubtree/999", "BM_MoveSubtree/10", 0}});
}
