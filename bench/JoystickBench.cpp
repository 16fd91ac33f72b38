// One frame of the joystick with 0, 1, 3, 6 and 12 handles held (each sending its speed every
// second frame through the send queue, which writes one message a frame), so its growth shows:
// /1 with writes reaching a bare Java method (the app's side), /0 through the Java layer stand-in,
// which records each write. And a hold's frames from its 600th and 2400th against those from its
// 10th, which must cost the same, since speeds replace their channel's in the queue.
#include <benchmark/benchmark.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/JavaValue.h"
#include "android/JniHelper.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/DeviceInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "shell/JoystickItem.h"
#include "shell/JoystickLayer.h"
#include "support/AppScreens.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMotors = 12;
// Frames between emptyings of the stand-in's records (which grow the heap and slow what follows,
// a cost the app does not have), and frames timed together in a hold.
constexpr int kWindow = 64;

using bench_support::linkUp;

// As a finger holds it: the send flag on, the knob moved.
void hold(JoystickLayer* joystick, int64_t held) {
    const auto& items = joystick->getItems();
    for (int64_t i = 0; i < static_cast<int64_t>(items.size()); ++i) {
        JoystickItem* item = items[static_cast<size_t>(i)];
        const bool on = i < held;
        item->setSendFlag(on);
        if (item->getHandle()) item->getHandle()->setPositionY(on ? static_cast<float>(20 + 10 * i) : 0.0f);
    }
}

// A joystick over 12 motors on a fresh scene, its first `held` handles held at different offsets.
JoystickLayer* joystickHolding(int64_t held) {
    std::vector<DeviceInfo> motors;
    for (int i = 1; i <= kMotors; ++i) {
        DeviceInfo m;
        m.id = i;
        m.colorId = i;
        m.type = JoystickLayer::kMotorType;
        motors.push_back(m);
    }
    CommonManager::getInstance()->setDeviceList(motors);
    engine::Scene* scene = bench_support::freshScene();
    auto* joystick = new (std::nothrow) JoystickLayer();
    if (!joystick || !joystick->init()) return nullptr;
    joystick->autorelease();
    scene->addChild(joystick);
    hold(joystick, held);
    return joystick;
}

// The Java layer stand-in records every write it is handed (the records are emptied every kWindow
// frames, outside the timing); with `bare`, writes reach a method that does nothing instead, so that what
// is measured is the app's side of the link.
void forgetRecords(bool bare) {
    android::JavaLayer* java = android::JavaLayer::getInstance();
    java->reset();
    if (!bare) return;
    java->registry().registerMethod(android::JniHelper::appClass("cpp/BluetoothUtils"), "writeDataToDevice", "([B)V",
                                    [](const std::vector<android::JavaValue>&) { return android::JavaValue(); });
}

void BM_JoystickFrame(benchmark::State& state) {
    linkUp();
    const bool bare = state.range(1) != 0;
    forgetRecords(bare);
    JoystickLayer* joystick = joystickHolding(state.range(0));
    if (!joystick) {
        state.SkipWithError("no joystick");
        return;
    }
    auto* director = engine::Director::getInstance();
    // The stops of the joystick replaced go out first.
    for (int i = 0; i < 64; ++i) director->mainLoop(kDt);
    int64_t n = 0;
    for (auto _ : state) {
        director->mainLoop(kDt);
        if (++n % kWindow == 0) {
            state.PauseTiming();
            forgetRecords(bare);
            state.ResumeTiming();
        }
    }
    if (BlueDataManager::getInstance()->getQueueSize() > static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the queue grew");
    }
}
BENCHMARK(BM_JoystickFrame)->ArgsProduct({{0, 1, 3, 6, 12}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Frames N to N + kWindow - 1 of a hold of six handles, timed together: one frame (a few µs) is
// too short for the clock to time alone.
void BM_HoldFrames(benchmark::State& state) {
    linkUp();
    JoystickLayer* joystick = joystickHolding(0);
    if (!joystick) {
        state.SkipWithError("no joystick");
        return;
    }
    const engine::RefPtr<JoystickLayer> keep(joystick);
    // Only the hold is compared: no fish swim in, so both windows step the same scene.
    joystick->unschedule("updateMap");
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        hold(joystick, 0);
        director->mainLoop(kDt);
        BlueDataManager::getInstance()->stopCheckBlueOff();
        forgetRecords(true);
        hold(joystick, 6);
        // The stand-in's records of writes are kept short, as in every frame measured.
        for (int64_t i = 1; i < state.range(0); ++i) {
            director->mainLoop(kDt);
            if (i % kWindow == 0) android::JavaLayer::getInstance()->registry().clearCalls();
        }
        android::JavaLayer::getInstance()->registry().clearCalls();
        state.ResumeTiming();
        for (int i = 0; i < kWindow; ++i) director->mainLoop(kDt);
    }
}
BENCHMARK(BM_HoldFrames)->Arg(10)->Arg(600)->Arg(2400)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench_support::setUpAppScreens("joystick");
    engine::UserDefault::getInstance()->setBoolForKey("joystickGuide", true);
    return bench_support::runWithMedianRatios(
        argc, argv,
        {{"6 handles held / 1", "BM_JoystickFrame/6/1", "BM_JoystickFrame/1/1", 1.5},
         {"12 handles held / 6", "BM_JoystickFrame/12/1", "BM_JoystickFrame/6/1", 1.5},
         {"3 handles held / 1", "BM_JoystickFrame/3/1", "BM_JoystickFrame/1/1"},
         {"1 handle held / none", "BM_JoystickFrame/1/1", "BM_JoystickFrame/0/1"},
         {"stand-in writes: 6 held / 1", "BM_JoystickFrame/6/0", "BM_JoystickFrame/1/0"},
         {"stand-in writes: 12 held / 6", "BM_JoystickFrame/12/0", "BM_JoystickFrame/6/0"},
         {"a hold's frames 600-663 / 10-73", "BM_HoldFrames/600", "BM_HoldFrames/10", 1.1},
         {"a hold's frames 2400-2463 / 10-73", "BM_HoldFrames/2400", "BM_HoldFrames/10", 1.1},
         {"same, CPU time: 600-663 / 10-73", "BM_HoldFrames/600", "BM_HoldFrames/10", 1.1, true},
         {"same, CPU time: 2400-2463 / 10-73", "BM_HoldFrames/2400", "BM_HoldFrames/10", 1.1, true}});
}
