// The send queue's per-frame step: idle, waiting for a reply and sending, against the bare write
// into the Java layer stand-in; and draining a backlog of queued speed messages, one a frame.
// Nobody reads the engine log here, so its lines are not even formatted. The median ratios of
// interleaved repetitions are printed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "android/JavaLayer.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 64;
// The Java layer stand-in records every call; it is emptied this often, outside the timing.
constexpr int64_t kRecordBatch = 4096;

void linkUp() {
    BlueService* service = BlueService::getInstance();
    service->setDialogHandler(
        [](const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&) {});
    service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    service->didDiscoverCharacteristicsForService(1);
    service->didDiscoverCharacteristicsForService(2);
    BlueDataManager::getInstance()->stopCheckBlueOff();
}

void forgetRecords() { android::JavaLayer::getInstance()->reset(); }

void BM_StepIdle(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    for (auto _ : state) queue->update(kDt);
    benchmark::DoNotOptimize(queue->getSendDelay());
}
BENCHMARK(BM_StepIdle);

void BM_StepWaiting(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    queue->getMainVersion();
    while (!queue->getNeedReply()) queue->update(kDt);
    // A zero frame time keeps the wait from running out.
    for (auto _ : state) queue->update(0.0f);
    if (!queue->getNeedReply()) state.SkipWithError("the wait ended");
}
BENCHMARK(BM_StepWaiting);

// One speed message queued and written per iteration.
void BM_StepSending(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    int64_t n = 0;
    for (auto _ : state) {
        queue->sendScrathData(2, 150);
        queue->update(kDt);
        if (++n % kRecordBatch == 0) {
            state.PauseTiming();
            forgetRecords();
            state.ResumeTiming();
        }
    }
    if (queue->getQueueSize() != 0) state.SkipWithError("messages left behind");
}
BENCHMARK(BM_StepSending);

// Baseline: the same two-byte write through the service, with no queue.
void BM_WriteAlone(benchmark::State& state) {
    linkUp();
    BlueService* service = BlueService::getInstance();
    const unsigned char bytes[2] = {0x91, 0x16};
    int64_t n = 0;
    for (auto _ : state) {
        service->sendBytes(bytes, 2);
        if (++n % kRecordBatch == 0) {
            state.PauseTiming();
            forgetRecords();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WriteAlone);

// Steps until a backlog of N speed messages is written, one a frame.
void BM_DrainBacklog(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        forgetRecords();
        for (int64_t i = 0; i < count; ++i) queue->sendScrathData(static_cast<int>(i % 16), static_cast<int>(i % 200));
        state.ResumeTiming();
        int64_t frames = 0;
        while (queue->getQueueSize() > 0) {
            queue->update(kDt);
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
        if (frames != count) state.SkipWithError("not one message a frame");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_DrainBacklog)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::LogSink::getInstance()->toMemory(0);
    const auto folder = std::filesystem::temp_directory_path() / "orrin-bench-ble";
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance()->setWritablePath(folder.string());
    CommonManager::getInstance();
    return bench_support::runWithMedianRatios(argc, argv,
                                              {{"sending step", "BM_StepSending", "", 1000},
                                               {"sending step / write alone", "BM_StepSending", "BM_WriteAlone"},
                                               {"waiting step / idle step", "BM_StepWaiting", "BM_StepIdle"}});
}
