// The firmware update, three ways.
//
// Whole updates against the simulated controller on the 60 fps clock, 64 and 256 blocks of either
// target (256 is the last size before the index wraps: 48,128 bytes for the controller, 7,168 for
// a module), timed in simulated seconds from the begin frame to the success: against the pacing
// bound worked out from the Parts' delays, each rounded up to whole frames, with the reply latency
// this run measures; and per block of the transfer (from the begin answer to the last block's),
// 256 against 64. Their rate is a counter (kB/s).
// What a block costs the CPU: the app's sendFirmData, its piece writes and the acknowledgement,
// against the same sized writes and one notification made bare; and a whole 48 KB update's CPU time.
// checkFile, reading the image and cutting it into data frames, against reading it and one
// copy-and-XOR pass over it, at three sizes and ten times the middle one; and the cut alone against
// the pass alone, in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "ble/FirmwareFrames.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "settings/FirmwareUpdate.h"
#include "sim/SimController.h"
#include "sim/SimFirmware.h"
#include "sim/SimFrame.h"
#include "sim/server/AppServer.h"
#include "support/MedianRatioReporter.h"
#include "ui/DialogFactory.h"

namespace {

constexpr double kFrame = 1.0 / 60;
namespace fs = std::filesystem;

struct World {
    fs::path folder;
    std::unique_ptr<sim::AppServer> server;
    std::shared_ptr<android::SimRadio> radio;
    engine::Scene* scene = nullptr;
    bool completed = false;
};

std::vector<uint8_t> imageOf(size_t size) {
    std::vector<uint8_t> body(size - 4);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13 + 5);
    return sim::SimFirmware::withTrailer(body);
}

std::string imageName(int module, size_t blocks) {
    return (module == FIRMWARE_CONTROLLER ? "main_" : "motor_") + std::to_string(blocks) + ".bin";
}

size_t blockBytes(int module) { return module == FIRMWARE_CONTROLLER ? 188 : 28; }

World& world() {
    static World w;
    if (w.scene) return w;
    engine::LogSink::getInstance()->toMemory(0);
    w.folder = fs::temp_directory_path() / "orrin-bench-firmware";
    fs::create_directories(w.folder / "writable");
    fs::create_directories(w.folder / "server" / "files" / "fw");
    for (int module : {FIRMWARE_MODULE, FIRMWARE_CONTROLLER}) {
        for (size_t blocks : {64, 256, 4096}) {
            const std::vector<uint8_t> image = imageOf(blocks * blockBytes(module));
            std::ofstream(w.folder / "server" / "files" / "fw" / imageName(module, blocks), std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath((w.folder / "writable").string() + "/");
    AppSettings* settings = AppSettings::getInstance();
    w.server = std::make_unique<sim::AppServer>(
        sim::AppServer::Config{settings->getSigningSuffix(), settings->getFieldMarks(), (w.folder / "server").string()});
    w.server->start();
    CommonManager::getInstance()->loadingLangue();
    CommonManager::getInstance()->setBaseHttp(w.server->baseUrl());
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    w.scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(w.scene);
    DialogFactory::getInstance()->setDialogObserver([](const std::string&, const std::string& text, const std::string&,
                                                       PopMenu*) {
        world().completed = text == CommonManager::getInstance()->getStringByName("Update complete");
    });
    BlueService::getInstance()->setDialogHandler(
        [](const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&) {});
    w.radio = std::make_shared<android::SimRadio>();
    // One frame from a write to its reply.
    w.radio->controller().setReplyLatency(kFrame);
    w.radio->controller().setLinkEventInterval(0);
    w.radio->controller().firmware()->setRestartSeconds(0);
    sim::SimModule module = sim::SimModule::ofType(17091, 1, 3);
    module.assigned = true;
    module.id = 1;
    w.radio->controller().addModule(module);
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(w.radio);
    w.radio->attachToFrameLoop();
    return w;
}

void frame() { engine::Director::getInstance()->mainLoop(static_cast<float>(kFrame)); }

bool connect() {
    World& w = world();
    for (int i = 0; i < 600 && !BlueService::getInstance()->getIsConnected(); ++i) {
        if (i % 30 == 0) BlueService::getInstance()->connect(w.radio->controller().address());
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return BlueService::getInstance()->getIsConnected();
}

void offer(int module, size_t blocks) {
    CommonManager* common = CommonManager::getInstance();
    common->setFirmInfoList({});
    common->addFirmware({{"firmware_module", engine::Value(module)},
                         {"firm_version", engine::Value("2.1.0")},
                         {"file_name", engine::Value(imageName(module, blocks))},
                         {"down_address", engine::Value(world().server->baseUrl() + "fw/" + imageName(module, blocks))}});
    common->setSysVersion({0, 2, 0, 0});
}

int framesOf(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame - 1e-9)); }

// The benchmarks that answer by hand take the radio away: the simulated controller must first see
// its link closed, or it is not found again when the radio comes back.
void releaseLink() {
    if (!BlueService::getInstance()->getIsConnected()) return;
    BlueService::getInstance()->disconnect();
    for (int i = 0; i < 600 && BlueService::getInstance()->getIsConnected(); ++i) frame();
    for (int i = 0; i < 60; ++i) frame();
}

// One update, measured from the frame that sent the begin frame to the success.
struct Measured {
    bool ok = false;
    int frames = 0;           // simulated
    int latency = 0;          // frames from a control frame to its accepted reply
    int transfer = 0;         // frames from the begin answer to the last block's
    double cpuSeconds = 0;    // spent in those frames
    size_t blocks = 0;
    size_t bytes = 0;
    std::vector<size_t> pieces;  // per block
};

Measured runUpdate(int module, size_t blocks) {
    World& w = world();
    Measured m;
    if (!BlueService::getInstance()->getIsConnected() && !connect()) return m;
    offer(module, blocks);
    w.completed = false;
    FirmwareUpdate* screen = FirmwareUpdate::create(static_cast<FirmwareModule>(module));
    if (!screen) return m;
    screen->retain();
    w.scene->addChild(screen);
    using State = FirmwareUpdate::State;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((screen->getState() == State::Checking || screen->getState() == State::Downloading) &&
           std::chrono::steady_clock::now() < deadline) {
        frame();
        if (screen->getState() == State::Downloading) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (screen->getState() == State::Preparing) {
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (screen->getState() == State::Preparing && frames < 600) {
            frame();
            ++frames;
        }
        m.latency = frames;
        while (!w.completed && screen->getState() != State::Failed && frames < 600000) {
            frame();
            ++frames;
            if (m.transfer == 0 && screen->getState() == State::Finishing) m.transfer = frames - m.latency;
        }
        m.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.frames = frames;
        m.ok = w.completed;
        const auto& data = screen->getDataFrames();
        m.blocks = data.count();
        m.bytes = data.imageSize();
        for (size_t i = 0; i < data.count(); ++i) m.pieces.push_back(FirmwareFrames::pieceCount(data.frameLength(i)));
    }
    screen->removeFromParent();
    screen->release();
    if (engine::Node* dialog = w.scene->getChildByName("dialog")) dialog->removeFromParent();
    // The controller restarts after its reset frame; the link comes back for the next run.
    for (int i = 0; i < 60; ++i) frame();
    android::JavaLayer::getInstance()->registry().clearCalls();
    return m;
}

// The Parts' delays, each rounded up to frames, with the measured reply latency: the begin answer,
// per block its pieces 0.03 s apart and its answer, 0.2 s before each further block, the finish
// answer, 0.5 s to the run frame, its answer, 0.5 s to the success.
int paceBound(const Measured& m) {
    int frames = m.latency;
    for (size_t pieces : m.pieces) frames += framesOf(static_cast<double>(pieces - 1) * 0.03) + m.latency;
    frames += static_cast<int>(m.pieces.size() - 1) * framesOf(0.2);
    frames += m.latency + framesOf(0.5) + m.latency + framesOf(0.5);
    return frames;
}

// Args: module, blocks; arg 2: 0 the update, 1 its pacing bound, 2 per block.
void BM_WholeUpdate(benchmark::State& state) {
    const int module = static_cast<int>(state.range(0));
    const size_t blocks = static_cast<size_t>(state.range(1));
    const int what = static_cast<int>(state.range(2));
    double rate = 0;
    for (auto _ : state) {
        const Measured m = runUpdate(module, blocks);
        if (!m.ok) {
            state.SkipWithError("the update did not succeed");
            return;
        }
        const double seconds = m.frames * kFrame;
        rate = static_cast<double>(m.bytes) / 1000.0 / seconds;
        const double bound = paceBound(m) * kFrame;
        const double perBlock = m.transfer * kFrame / static_cast<double>(blocks);
        state.SetIterationTime(what == 1 ? bound : what == 2 ? perBlock : seconds);
    }
    state.counters["kB/s"] = rate;
}
BENCHMARK(BM_WholeUpdate)
    ->ArgsProduct({{FIRMWARE_CONTROLLER, FIRMWARE_MODULE}, {64, 256}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The CPU a whole 48 KB controller update takes (its frames run as fast as they can).
void BM_WholeUpdateCpu(benchmark::State& state) {
    for (auto _ : state) {
        const Measured m = runUpdate(FIRMWARE_CONTROLLER, 256);
        if (!m.ok) {
            state.SkipWithError("the update did not succeed");
            return;
        }
        state.SetIterationTime(m.cpuSeconds);
    }
}
BENCHMARK(BM_WholeUpdateCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// --- one block: the app's path against the bare writes

// An update of a long image, in the middle of its transfer, its replies given by hand (no radio).
struct Transfer {
    FirmwareUpdate* screen = nullptr;
    std::vector<unsigned char> ack;
};

void receive(const std::vector<unsigned char>& frame) {
    std::vector<unsigned char> copy(frame);
    copy.push_back(0);
    BlueService::getInstance()->bytesReceived(copy.data(), static_cast<int>(frame.size()));
}

Transfer startTransfer(int module) {
    World& w = world();
    Transfer t;
    releaseLink();
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(nullptr);
    BlueService* link = BlueService::getInstance();
    link->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    link->didDiscoverCharacteristicsForService(1);
    link->didDiscoverCharacteristicsForService(2);
    offer(module, 4096);
    t.screen = FirmwareUpdate::create(static_cast<FirmwareModule>(module));
    t.screen->retain();
    w.scene->addChild(t.screen);
    const uint8_t group = module == FIRMWARE_CONTROLLER ? 0x03 : 0x10;
    receive(sim::SimFrame::build(0, 0, group, 2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (t.screen->getState() == FirmwareUpdate::State::Downloading && std::chrono::steady_clock::now() < deadline) {
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    receive(sim::SimFrame::build(0, 0, group, 4));
    t.ack = sim::SimFrame::build(0, 0, group, 6, {0});
    return t;
}

void endTransfer(Transfer& t) {
    t.screen->removeFromParent();
    t.screen->release();
    if (engine::Node* dialog = world().scene->getChildByName("dialog")) dialog->removeFromParent();
    BlueService::getInstance()->deviceDisconnected();
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(world().radio);
}

// Per iteration one block: a frame that reaches the 0.2 s wait after the last acknowledgement
// (sendFirmData: its first piece at once, the others lined up), a frame that reaches all the others,
// then its acknowledgement.
void BM_BlockSent(benchmark::State& state) {
    const int module = static_cast<int>(state.range(0));
    Transfer t = startTransfer(module);
    auto* director = engine::Director::getInstance();
    size_t blocks = 0;
    for (auto _ : state) {
        director->mainLoop(0.3f);
        director->mainLoop(0.3f);
        receive(t.ack);
        if (++blocks % 4000 == 0) {
            state.PauseTiming();
            endTransfer(t);
            t = startTransfer(module);
            state.ResumeTiming();
        }
    }
    endTransfer(t);
}
BENCHMARK(BM_BlockSent)->Arg(FIRMWARE_CONTROLLER)->Arg(FIRMWARE_MODULE);

// The same writes made bare, the same two frames and one notification.
void BM_BareBlock(benchmark::State& state) {
    const int module = static_cast<int>(state.range(0));
    world();
    releaseLink();
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(nullptr);
    BlueService* link = BlueService::getInstance();
    link->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    link->didDiscoverCharacteristicsForService(1);
    link->didDiscoverCharacteristicsForService(2);
    const size_t length = module == FIRMWARE_CONTROLLER ? 200 : 40;
    std::vector<unsigned char> frame(length, 0x5A);
    const std::vector<unsigned char> ack =
        sim::SimFrame::build(0, 0, module == FIRMWARE_CONTROLLER ? 0x03 : 0x10, 6, {0});
    auto* director = engine::Director::getInstance();
    size_t n = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < FirmwareFrames::pieceCount(length); ++k) {
            link->sendBytes(frame.data() + k * 20, static_cast<int>(FirmwareFrames::pieceLength(length, k)));
        }
        director->mainLoop(0.3f);
        director->mainLoop(0.3f);
        receive(ack);
        if (++n % 4000 == 0) {
            state.PauseTiming();
            android::JavaLayer::getInstance()->reset();
            BlueService::installNativeMethods();
            state.ResumeTiming();
        }
    }
    link->deviceDisconnected();
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(world().radio);
}
BENCHMARK(BM_BareBlock)->Arg(FIRMWARE_CONTROLLER)->Arg(FIRMWARE_MODULE);

// --- cutting an image

std::vector<uint8_t> bytesOf(size_t size) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 31 + 7);
    return b;
}

// The baselines' pass: the bytes copied into a buffer of their size, XORing every byte on the way.
void copyAndXor(const uint8_t* bytes, size_t size, std::vector<uint8_t>& copy) {
    copy.resize(size);
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i) {
        copy[i] = bytes[i];
        x ^= bytes[i];
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(x);
}

void BM_CutImage(benchmark::State& state) {
    const std::vector<uint8_t> image = bytesOf(static_cast<size_t>(state.range(0)));
    const FirmwareFrames::Target target = FirmwareFrames::targetOf(state.range(0) == 7168 ? 1 : 3);
    FirmwareFrames::DataFrames frames;
    for (auto _ : state) {
        frames.build(target, image.data(), image.size());
        benchmark::DoNotOptimize(frames.imageXor());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Baseline: the image copied into a buffer of its size, XORing every byte on the way.
void BM_CopyAndXor(benchmark::State& state) {
    const std::vector<uint8_t> image = bytesOf(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> copy;
    for (auto _ : state) copyAndXor(image.data(), image.size(), copy);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CutImage)->Arg(7168)->Arg(48128)->Arg(481280)->Arg(1 << 20);
BENCHMARK(BM_CopyAndXor)->Arg(7168)->Arg(48128)->Arg(481280)->Arg(1 << 20);

// checkFile's work on an image file: read it whole, cut it into frames; against reading it and one
// copy-and-XOR pass over it.
std::string imageFile(size_t size) {
    const fs::path path = world().folder / ("image_" + std::to_string(size) + ".bin");
    if (!fs::exists(path)) {
        const std::vector<uint8_t> bytes = bytesOf(size);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    return path.string();
}

void BM_CheckFile(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string path = imageFile(size);
    const FirmwareFrames::Target target = FirmwareFrames::targetOf(size == 7168 ? 1 : 3);
    FirmwareFrames::DataFrames frames;
    std::string why;
    for (auto _ : state) {
        if (!FirmwareUpdate::loadImage(path, target, frames, why)) {
            state.SkipWithError("the image does not load");
            return;
        }
        benchmark::DoNotOptimize(frames.imageXor());
    }
}

void BM_ReadCopyAndXor(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string path = imageFile(size);
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        const engine::FileUtils::Data data = engine::FileUtils::getInstance()->getDataFromFile(path);
        copyAndXor(data.data(), data.size(), copy);
    }
}

BENCHMARK(BM_CheckFile)->Arg(7168)->Arg(48128)->Arg(481280)->Arg(1 << 20);
BENCHMARK(BM_ReadCopyAndXor)->Arg(7168)->Arg(48128)->Arg(481280)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
    const std::string controller = std::to_string(FIRMWARE_CONTROLLER);
    const std::string module = std::to_string(FIRMWARE_MODULE);
    auto whole = [](const std::string& m, int blocks, int what) {
        return "BM_WholeUpdate/" + m + "/" + std::to_string(blocks) + "/" + std::to_string(what);
    };
    std::vector<bench_support::Comparison> comparisons;
    for (const auto& [name, m] : {std::pair<const char*, std::string>{"controller", controller}, {"module", module}}) {
        for (int blocks : {64, 256}) {
            comparisons.push_back({std::string(name) + " " + std::to_string(blocks) + " blocks vs pacing bound",
                                   whole(m, blocks, 0), whole(m, blocks, 1), 1.02});
        }
        comparisons.push_back({std::string(name) + " per block, 256 vs 64", whole(m, 256, 2), whole(m, 64, 2), 1.02});
        comparisons.push_back({std::string(name) + " per block, 64 vs 256", whole(m, 64, 2), whole(m, 256, 2), 1.02});
        comparisons.push_back({std::string(name) + " block sent vs bare writes", "BM_BlockSent/" + m, "BM_BareBlock/" + m, 1.5});
    }
    comparisons.push_back({"48 KB update, CPU", "BM_WholeUpdateCpu", "", 100e6});
    for (const char* size : {"7168", "48128", "1048576"}) {
        comparisons.push_back({std::string("checkFile ") + size + " B vs read, copy and XOR",
                               std::string("BM_CheckFile/") + size, std::string("BM_ReadCopyAndXor/") + size, 3.0});
        comparisons.push_back({std::string("cut ") + size + " B in memory vs copy and XOR",
                               std::string("BM_CutImage/") + size, std::string("BM_CopyAndXor/") + size, 0});
    }
    comparisons.push_back({"checkFile 481280 B vs 48128 B (10x bytes)", "BM_CheckFile/481280", "BM_CheckFile/48128", 12.0});
    comparisons.push_back({"checkFile 48128 B", "BM_CheckFile/48128", "", 1e6});
    return bench_support::runWithMedianRatios(argc, argv, comparisons);
}
