// Draining an autorelease pool, as at the end of a frame, against a plain loop doing the same to
// the same objects. Where the drain frees the objects, part of the time is the C library handing
// the memory back to the system.
#include <benchmark/benchmark.h>

#include <string>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "support/MedianRatioReporter.h"

namespace {

// Carries next to nothing of its own, so the timings show the cost of counting and freeing rather
// than of a large destructor.
struct Plain : engine::Ref {
    int value = 0;
};

// The benchmarks clear this pool themselves, as no main loop runs here to do it.
engine::AutoreleasePool* pool() { return engine::Director::getInstance()->getAutoreleasePool(); }

void BM_DrainRefs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new object starts with one reference, which autorelease leaves to the pool; the timed
        // clear drops it and so frees the object.
        for (int64_t i = 0; i < state.range(0); ++i) (new Plain())->autorelease();
        state.ResumeTiming();
        pool()->clear();
    }
}

void BM_DeleteRefs(benchmark::State& state) {
    std::vector<Plain*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(new Plain());
        state.ResumeTiming();
        for (Plain* object : objects) delete object;
        // Clearing keeps the capacity, so later rounds refill the vector without growing it.
        objects.clear();
    }
}

void BM_DrainNodes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The result can be ignored because create returns an autoreleased node: the pool holds
        // its only reference.
        for (int64_t i = 0; i < state.range(0); ++i) engine::Node::create();
        state.ResumeTiming();
        pool()->clear();
    }
}

void BM_DeleteNodes(benchmark::State& state) {
    std::vector<engine::Node*> nodes;
    for (auto _ : state) {
        state.PauseTiming();
        // Made with new, these nodes never enter the pool and can be deleted directly.
        for (int64_t i = 0; i < state.range(0); ++i) nodes.push_back(new engine::Node());
        state.ResumeTiming();
        for (engine::Node* node : nodes) delete node;
        nodes.clear();
    }
}

// The usual case at a frame's end: new nodes that the scene graph keeps, so the drain only counts
// down; the baseline counts them down by hand.
void keptByAParent(benchmark::State& state, bool drain) {
    engine::Node* parent = engine::Node::create();
    // The parent is autoreleased as well; without this reference the first clear of the pool would
    // free it.
    parent->retain();
    std::vector<engine::Node*> nodes;
    for (auto _ : state) {
        state.PauseTiming();
        // Undoes the last round off the clock. The parent holds the last reference to the old
        // nodes, so removing them frees them, and clearing the pool leaves the timed drain just
        // this round's nodes.
        parent->removeAllChildren();
        pool()->clear();
        nodes.clear();
        for (int64_t i = 0; i < state.range(0); ++i) {
            // Either way a node enters the timed part with two references, one from its creation
            // and one from addChild. The pool or the loop below drops the first, going from 2 to
            // 1, so nothing is freed on the clock.
            engine::Node* node = drain ? engine::Node::create() : new engine::Node();
            parent->addChild(node);
            nodes.push_back(node);
        }
        state.ResumeTiming();
        if (drain) {
            pool()->clear();
        } else {
            for (engine::Node* node : nodes) node->release();
        }
    }
    // Runs after the measured loop, so this teardown isn't timed.
    parent->removeAllChildren();
    parent->release();
    pool()->clear();
}

void BM_DrainNodesKeptByAParent(benchmark::State& state) { keptByAParent(state, true); }
void BM_ReleaseNodesKeptByAParent(benchmark::State& state) { keptByAParent(state, false); }

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }
BENCHMARK(BM_DrainRefs)->Apply(sizes);
BENCHMARK(BM_DeleteRefs)->Apply(sizes);
BENCHMARK(BM_DrainNodes)->Apply(sizes);
BENCHMARK(BM_DeleteNodes)->Apply(sizes);
BENCHMARK(BM_DrainNodesKeptByAParent)->Apply(sizes);
BENCHMARK(BM_ReleaseNodesKeptByAParent)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_support::Comparison> comparisons;
    // These sizes must match those in sizes(), because the benchmark names are built from them:
    // "1000" gives "BM_DrainRefs/1000".
    for (const char* size : {"1000", "10000", "100000"}) {
        std::string at = std::string("/") + size;
        comparisons.push_back({std::string("drain ") + size + " refs / delete", "BM_DrainRefs" + at, "BM_DeleteRefs" + at});
        comparisons.push_back({std::string("drain ") + size + " nodes / delete", "BM_DrainNodes" + at, "BM_DeleteNodes" + at});
        comparisons.push_back({std::string("drain ") + size + " kept nodes / release", "BM_DrainNodesKeptByAParent" + at,
                               "BM_ReleaseNodesKeptByAParent" + at});
    }
    // These two set a run against one with a tenth of the nodes, so a drain of linear cost gives a
    // ratio near 10.
    comparisons.push_back({"drain, 10000 / 1000 nodes", "BM_DrainNodes/10000", "BM_DrainNodes/1000"});
    comparisons.push_back({"drain, 100000 / 10000 nodes", "BM_DrainNodes/100000", "BM_DrainNodes/10000"});
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
