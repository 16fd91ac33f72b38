// Draining an autorelease pool that holds 10,000 objects, as at the end of a frame.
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

}  // namespace

BENCHMARK_MAIN();
