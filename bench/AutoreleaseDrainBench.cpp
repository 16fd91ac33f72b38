// Draining an autorelease pool that holds 10,000 objects, as at the end of a frame. Where the drain
// frees the objects, part of the time is the C library handing the memory back to the system.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kObjects = 10000;

struct Plain : engine::Ref {
    int value = 0;
};

void BM_DrainRefs(benchmark::State& state) {
    engine::AutoreleasePool* pool = engine::Director::getInstance()->getAutoreleasePool();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i) (new Plain())->autorelease();
        state.ResumeTiming();
        pool->clear();
    }
}
BENCHMARK(BM_DrainRefs)->Unit(benchmark::kMicrosecond);

void BM_DrainNodes(benchmark::State& state) {
    engine::AutoreleasePool* pool = engine::Director::getInstance()->getAutoreleasePool();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i) engine::Node::create();
        state.ResumeTiming();
        pool->clear();
    }
}
BENCHMARK(BM_DrainNodes)->Unit(benchmark::kMicrosecond);

// The usual case at a frame's end: new nodes that the scene graph keeps, so the drain only counts
// down.
void BM_DrainNodesKeptByAParent(benchmark::State& state) {
    engine::AutoreleasePool* pool = engine::Director::getInstance()->getAutoreleasePool();
    engine::Node* parent = engine::Node::create();
    parent->retain();
    for (auto _ : state) {
        state.PauseTiming();
        parent->removeAllChildren();
        for (int i = 0; i < kObjects; ++i) parent->addChild(engine::Node::create());
        state.ResumeTiming();
        pool->clear();
    }
    parent->release();
}
BENCHMARK(BM_DrainNodesKeptByAParent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
