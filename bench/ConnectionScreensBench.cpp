// The connection screens: found-device reports from foreign devices against one custom event to
// an empty listener; the landscape's frame against a plain loop moving the same nodes by cached
// speeds; the connect-and-initialise flow's frames against idle frames with the screens open; the
// module list against building its layout and tiles from the layout cache. Each at several sizes;
// the median ratios of interleaved repetitions are printed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "ble/BluetoothList.h"
#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "fuzz/support/ScreensSetUp.h"
#include "sim/SimModule.h"
#include "support/MedianRatioReporter.h"

namespace {

constexpr float kDt = 1.0f / 64;
constexpr int kForeignDevices = 500;

engine::Scene* scene = nullptr;
std::shared_ptr<android::SimRadio> radio;

void frame() { engine::Director::getInstance()->mainLoop(kDt); }

std::vector<std::string> foreignTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < kForeignDevices; ++i) {
        char address[24];
        std::snprintf(address, sizeof address, "00:1A:7D:DA:%02X:%02X", i / 256, i % 256);
        texts.push_back("Headset-" + std::to_string(i) + "&" + address);
    }
    return texts;
}

// ---------------------------------------------------------------- found-device reports

void BM_FoundTexts(benchmark::State& state) {
    const engine::RefPtr<BluetoothList> list(BluetoothList::create());
    scene->addChild(list.get());
    frame();
    const std::vector<std::string> texts = foreignTexts();
    BlueService* service = BlueService::getInstance();
    const int64_t reports = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < reports; ++i) service->foundedDeviceChanged(texts[static_cast<size_t>(i % kForeignDevices)]);
    }
    if (list->hasPicked()) state.SkipWithError("a foreign device was taken");
    list->removeFromParent();
    state.SetItemsProcessed(state.iterations() * reports);
}
BENCHMARK(BM_FoundTexts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Baseline: as many custom events, each with its text, to one listener that does nothing.
void BM_EmptyEvents(benchmark::State& state) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener("benchEvent", [](engine::EventCustom*) {});
    const std::vector<std::string> texts = foreignTexts();
    const int64_t reports = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < reports; ++i) {
            dispatcher->dispatchCustomEvent("benchEvent",
                                            const_cast<char*>(texts[static_cast<size_t>(i % kForeignDevices)].c_str()));
        }
    }
    dispatcher->removeEventListener(listener);
    state.SetItemsProcessed(state.iterations() * reports);
}
BENCHMARK(BM_EmptyEvents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the landscape

// A landscape host whose "tree" has `extra` more children, with the names the layout uses. It is
// put on the scene, so that taking it off again cleans its actions and listeners up.
engine::RefPtr<BlueCommon> landscape(int64_t extra) {
    engine::RefPtr<BlueCommon> host(BlueCommon::create(static_cast<BlueType>(0)));
    scene->addChild(host.get());
    engine::Node* tree = host->getNodeByName("tree");
    const char* names[] = {"tree4_x", "tree3_x", "tree2_x", "treeNode_x"};
    for (int64_t i = 0; i < extra; ++i) {
        engine::Node* node = engine::Node::create();
        node->setName(names[i % 4]);
        node->setPositionX(static_cast<float>(i % 2048));
        tree->addChild(node);
    }
    return host;
}

void BM_UpdateMap(benchmark::State& state) {
    engine::RefPtr<BlueCommon> host = landscape(state.range(0));
    for (auto _ : state) host->updateMap(kDt);
    benchmark::DoNotOptimize(host->getNodeByName("wave")->getPositionX());
    host->removeFromParent();
}
BENCHMARK(BM_UpdateMap)->Arg(0)->Arg(250)->Arg(1000)->Arg(4000);

// Baseline: the same nodes moved by speeds found beforehand, with the same wrap.
void BM_PlainMoves(benchmark::State& state) {
    engine::RefPtr<BlueCommon> host = landscape(state.range(0));
    struct Mover {
        engine::Node* node;
        float speed;
    };
    std::vector<Mover> movers;
    for (engine::Node* child : host->getNodeByName("tree")->getChildren()) {
        movers.push_back({child, host->speedOf(child->getName())});
    }
    for (const char* name : {"wave", "wave_1", "grass", "grass_0"}) {
        engine::Node* node = host->getNodeByName(name);
        movers.push_back({node, host->speedOf(name)});
    }
    const float w = host->getVisibleWidth();
    for (auto _ : state) {
        for (const Mover& m : movers) {
            float x = m.node->getPositionX() + m.speed * kDt;
            if (m.speed < 0 && x < -w) x += 2 * w - 2;
            if (m.speed > 0 && x > w) x -= 2 * w - 2;
            m.node->setPositionX(x);
        }
    }
    host->removeFromParent();
}
BENCHMARK(BM_PlainMoves)->Arg(0)->Arg(250)->Arg(1000)->Arg(4000);

// ---------------------------------------------------------------- the connect flow

void setModules(int count) {
    std::vector<sim::SimModule> modules;
    for (int i = 0; i < count; ++i) modules.push_back(sim::SimModule::ofType(i % 2 ? 18012 : 17091, i + 1, 3));
    radio->controller().setModules(modules);
    radio->controller().clearRecords();
}

bool connectScreenShown() {
    engine::Node* host = scene->getChildByName("BlueCommon");
    auto* common = dynamic_cast<BlueCommon*>(host);
    return common && common->getLayoutRoot()->getChildByName("BlueConnet");
}

// One flow with that many modules, its frames from the connect screen's appearance (the scan's
// pick and the screen's making come before) to the host's removal (its freeing comes after).
// Returns those frames; `timing` pauses the benchmark around the rest.
int runFlow(int modules, benchmark::State* timing) {
    setModules(modules);
    const engine::RefPtr<BlueCommon> host(BlueCommon::create(BLUE_TYPE_SCAN));
    scene->addChild(host.get(), 1);
    for (int i = 0; i < 64 && !connectScreenShown(); ++i) frame();
    if (timing) timing->ResumeTiming();
    int frames = 0;
    while (host->getParent() && frames < 64 * 60) {
        frame();
        ++frames;
    }
    if (timing) timing->PauseTiming();
    if (CommonManager::getInstance()->getId() != modules && timing) timing->SkipWithError("not every module listed");
    BlueService::getInstance()->disconnect();
    for (int i = 0; i < 8; ++i) frame();
    scene->removeAllChildren();
    BlueDataManager::getInstance()->stopCheckBlueOff();
    return frames;
}

void BM_ConnectFlow(benchmark::State& state) {
    const int modules = static_cast<int>(state.range(0));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frames = runFlow(modules, &state);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ConnectFlow)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

// Baseline: as many frames with the host and its connect screen open, the link never coming up.
void BM_IdleFrames(benchmark::State& state) {
    const int frames = runFlow(static_cast<int>(state.range(0)), nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        scene->addChild(BlueCommon::create(BLUE_TYPE_CONNECT), 1);
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) frame();
        state.PauseTiming();
        scene->removeAllChildren();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_IdleFrames)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the module list

void listModules(int64_t count) {
    std::vector<DeviceInfo> modules;
    for (int64_t i = 0; i < count; ++i) {
        DeviceInfo info;
        info.id = static_cast<int>(i) + 1;
        info.type = i % 2 ? 18012 : 17091;
        info.colorId = static_cast<int>(i % 14);
        modules.push_back(info);
    }
    CommonManager::getInstance()->setDeviceList(modules);
}

// Both end as a frame does: what was made for the frame is let go.
void endOfFrame() { engine::Director::getInstance()->getAutoreleasePool()->clear(); }

void BM_DeviceList(benchmark::State& state) {
    listModules(state.range(0));
    for (auto _ : state) {
        auto* list = new (std::nothrow) DeviceList();
        if (!list || !list->init()) state.SkipWithError("no list");
        benchmark::DoNotOptimize(list->getList()->getChildrenCount());
        list->release();
        endOfFrame();
    }
}
BENCHMARK(BM_DeviceList)->Arg(4)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

// Baseline: the list's layout and its tiles, built from the layout cache.
void BM_LayoutAndTiles(benchmark::State& state) {
    auto* loader = engine::LayoutLoader::getInstance();
    const int64_t tiles = state.range(0);
    for (auto _ : state) {
        const engine::RefPtr<engine::Node> root(loader->createNode(DeviceList::kLayout));
        for (int64_t i = 0; i < tiles; ++i) root->addChild(loader->createNode(DeviceList::kTileLayout));
        benchmark::DoNotOptimize(root->getChildrenCount());
        endOfFrame();
    }
}
BENCHMARK(BM_LayoutAndTiles)->Arg(4)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

void setUp() {
    // The fuzz harnesses' screens without the app, every guide marked as seen.
    scene = fuzz_support::screensSetUp("orrin-bench-connect");
    auto* store = engine::UserDefault::getInstance();
    for (const char* guide : {"devlistGuide", "coloreditGuide"}) store->setBoolForKey(guide, true);
    BlueService::getInstance();
    radio = std::make_shared<android::SimRadio>();
    radio->controller().setRecordLimit(64);
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
    radio->attachToFrameLoop();
    frame();
}

}  // namespace

int main(int argc, char** argv) {
    setUp();
    std::vector<bench_support::Comparison> comparisons;
    for (const char* n : {"1000", "10000", "100000"}) {
        comparisons.push_back({std::string("found texts / empty events, ") + n, std::string("BM_FoundTexts/") + n,
                               std::string("BM_EmptyEvents/") + n, 3.0});
    }
    for (const char* n : {"0", "250", "1000", "4000"}) {
        comparisons.push_back({std::string("updateMap / plain moves, +") + n + " trees",
                               std::string("BM_UpdateMap/") + n, std::string("BM_PlainMoves/") + n, 2.0});
    }
    for (const char* n : {"1", "4", "12"}) {
        comparisons.push_back({std::string("flow frames / idle frames, ") + n + " modules",
                               std::string("BM_ConnectFlow/") + n, std::string("BM_IdleFrames/") + n, 1.5});
    }
    for (const char* n : {"4", "12", "48"}) {
        comparisons.push_back({std::string("module list / layout and tiles, ") + n, std::string("BM_DeviceList/") + n,
                               std::string("BM_LayoutAndTiles/") + n, 1.5});
    }
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
