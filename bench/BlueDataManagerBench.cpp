// The send queue's per-frame step: idle, waiting for a reply and sending, against the bare write
// into the Java layer stand-in; a held handle's speed queued beside 0 to 10,000 other messages,
// against a bare deque push of the record; and draining a backlog of queued stops, one a frame.
// Nobody reads the engine log here, so its lines are not even formatted. The median ratios of
// interleaved repetitions are printed at the end.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "android/JavaLayer.h"
#include "ble/BleData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "support/AppScreens.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 64;
// The Java layer stand-in records every call; it is emptied this often, outside the timing.
constexpr int64_t kRecordBatch = 4096;

using bench_support::linkUp;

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

// Handles held on all 14 channels queue their speeds while N other messages wait (stops, which
// nothing replaces, and a frame awaiting its reply): each speed takes the place of its channel's,
// so the call costs the same whatever waits beside it.
void BM_QueueSpeed(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    queue->stopCheckBlueOff();
    const int64_t others = state.range(0);
    if (others > 0) queue->getMainVersion();
    for (int64_t i = 1; i < others; ++i) queue->sendScrathData(static_cast<int>(i % 14), 0);
    for (int channel = 0; channel < 14; ++channel) queue->sendScrathData(channel, 21);
    const size_t size = queue->getQueueSize();
    int code = 21;
    int channel = 0;
    for (auto _ : state) {
        queue->sendScrathData(channel, code);
        if (++channel == 14) {
            channel = 0;
            code = code == 100 ? 21 : code + 1;
        }
    }
    if (queue->getQueueSize() != size) state.SkipWithError("the queue grew");
    queue->stopCheckBlueOff();
}
BENCHMARK(BM_QueueSpeed)->Arg(0)->Arg(14)->Arg(1000)->Arg(10000);

// Baseline: the record pushed onto a bare deque of the same length (and taken off again).
void BM_DequePush(benchmark::State& state) {
    std::deque<BleData> queue(static_cast<size_t>(state.range(0) + 14));
    int code = 21;
    for (auto _ : state) {
        BleData record;
        record.data = {static_cast<unsigned char>(0x80 + (code % 14) * 8), static_cast<unsigned char>(code)};
        record.len = 2;
        queue.push_back(std::move(record));
        benchmark::DoNotOptimize(queue.back());
        queue.pop_back();
        code = code == 100 ? 21 : code + 1;
    }
}
BENCHMARK(BM_DequePush)->Arg(0)->Arg(14)->Arg(1000)->Arg(10000);

// Steps until a backlog of N stops is written, one a frame (speeds would coalesce).
void BM_DrainBacklog(benchmark::State& state) {
    linkUp();
    BlueDataManager* queue = BlueDataManager::getInstance();
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        forgetRecords();
        for (int64_t i = 0; i < count; ++i) queue->sendScrathData(static_cast<int>(i % 14), 0);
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
                                              {{"speed beside 0 / deque push", "BM_QueueSpeed/0", "BM_DequePush/0", 2},
                                               {"speed beside 14 / deque push", "BM_QueueSpeed/14", "BM_DequePush/14", 2},
                                               {"speed beside 1000 / deque push", "BM_QueueSpeed/1000", "BM_DequePush/1000", 2},
                                               {"speed beside 10000 / deque push", "BM_QueueSpeed/10000", "BM_DequePush/10000", 2},
                                               {"speed beside 10000 / beside 0", "BM_QueueSpeed/10000", "BM_QueueSpeed/0", 1.2},
                                               {"sending step", "BM_StepSending", "", 1000},
                                               {"sending step / write alone", "BM_StepSending", "BM_WriteAlone"},
                                               {"waiting step / idle step", "BM_StepWaiting", "BM_StepIdle"}});
}
