// The peer of a firmware update, scripted by the input, then silent. Whatever it sends, the update
// must end in a dialog within 3 s of silence; it may succeed (and store the offered version) only
// after the peer gave 2, 4, an accepted 6 for every block, 8 with status 0 and 10, in that order;
// and once the screen has gone the keep-alive is what setCheckBle(true) gives.
// Input: the first byte picks the controller or the module and the image size; then operations:
// [0][n][n bytes] a raw notification, [1][command][status][group] a well-formed reply, [2][k] k
// frames (k < 32), [3] the link lost and back. At most 1 KB.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/LogSink.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "settings/FirmwareUpdate.h"
#include "sim/SimFirmware.h"
#include "sim/SimFrame.h"
#include "sim/server/AppServer.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

namespace {

constexpr float kDt = 1.0f / 64;
// Three blocks for either target, the last short.
constexpr size_t kControllerImage = 2 * 188 + 100;
constexpr size_t kModuleImage = 2 * 28 + 10;

struct World {
    sim::AppServer* server = nullptr;
    engine::Scene* scene = nullptr;
    std::string dialog;
};

World& world() {
    static World w;
    static bool made = false;
    if (made) return w;
    made = true;
    engine::LogSink::getInstance()->toMemory(0);
    const auto folder = std::filesystem::temp_directory_path() / "orrin-fuzz-firmware";
    std::filesystem::create_directories(folder / "writable");
    std::filesystem::create_directories(folder / "server" / "files" / "fw");
    for (const auto& [name, size] : {std::pair<const char*, size_t>{"main.bin", kControllerImage},
                                     std::pair<const char*, size_t>{"motor.bin", kModuleImage}}) {
        std::vector<uint8_t> body(size - 4);
        for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 29 + 3);
        const std::vector<uint8_t> image = sim::SimFirmware::withTrailer(body);
        std::ofstream(folder / "server" / "files" / "fw" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(ORRIN_SOURCE_DIR);
    files->setSearchPaths({"res"});
    files->setWritablePath((folder / "writable").string() + "/");
    AppSettings* settings = AppSettings::getInstance();
    w.server = new sim::AppServer({settings->getSigningSuffix(), settings->getFieldMarks(), (folder / "server").string()});
    w.server->start();
    CommonManager::getInstance()->loadingLangue();
    CommonManager::getInstance()->setBaseHttp(w.server->baseUrl());
    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    w.scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(w.scene);
    DialogFactory::getInstance()->setDialogObserver(
        [](const std::string&, const std::string& text, const std::string&, PopMenu*) { world().dialog = text; });
    BlueService::getInstance()->setDialogHandler(
        [](const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&) {});
    return w;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
}

// Frames until the image download is over (wall time: the local server answers at once).
void waitForDownload(FirmwareUpdate* screen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (screen->getState() == FirmwareUpdate::State::Downloading && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// What the peer sent that the screen could take: well-formed, of the update's group.
struct Said {
    uint8_t command;
    int status;  // -1 without one
};

void deliver(const std::vector<uint8_t>& bytes, uint8_t group, std::vector<Said>& said) {
    std::vector<uint8_t> copy(bytes);
    copy.push_back(0);
    BlueService::getInstance()->bytesReceived(copy.data(), static_cast<int>(bytes.size()));
    if (bytes.size() < 10 || bytes[0] != 0x50 || bytes[1] != 0x02 || bytes[2] < 10 || bytes[2] > bytes.size()) return;
    if (sim::SimFrame::checkByte(bytes.data(), bytes[2]) != bytes[3] || bytes[7] != group) return;
    said.push_back({bytes[9], bytes[2] >= 11 ? bytes[10] : -1});
}

// 2, 4, a 6 with status 0 per block, 8 with status 0 and 10, in that order among what was said.
bool saidEverything(const std::vector<Said>& said, size_t blocks) {
    size_t at = 0;
    auto find = [&](uint8_t command, bool needsZero) {
        for (; at < said.size(); ++at) {
            if (said[at].command == command && (!needsZero || said[at].status == 0)) {
                ++at;
                return true;
            }
        }
        return false;
    };
    if (!find(2, false) || !find(4, false)) return false;
    for (size_t i = 0; i < blocks; ++i) {
        if (!find(6, true)) return false;
    }
    return find(8, true) && find(10, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1024) return 0;
    World& w = world();
    // A fresh Java layer each time: its stand-ins keep what they were given.
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    const bool module = data[0] & 1;
    const uint8_t group = module ? 0x10 : 0x03;
    CommonManager* common = CommonManager::getInstance();
    common->setFirmInfoList({});
    common->addFirmware({{"firmware_module", engine::Value(module ? 1 : 3)},
                         {"firm_version", engine::Value("2.1.0")},
                         {"file_name", engine::Value(module ? "motor.bin" : "main.bin")},
                         {"down_address", engine::Value(w.server->baseUrl() + (module ? "fw/motor.bin" : "fw/main.bin"))}});
    const VersionCode before{0, (data[0] >> 1) & 1, 0, 0};
    common->setSysVersion(before);
    common->clearDevice();
    BlueService* link = BlueService::getInstance();
    link->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    link->didDiscoverCharacteristicsForService(1);
    link->didDiscoverCharacteristicsForService(2);
    w.dialog.clear();

    FirmwareUpdate* screen = FirmwareUpdate::create(module ? FIRMWARE_MODULE : FIRMWARE_CONTROLLER);
    if (!screen) __builtin_trap();
    screen->retain();
    w.scene->addChild(screen);

    std::vector<Said> said;
    size_t at = 1;
    auto byte = [&] { return at < size ? data[at++] : uint8_t{0}; };
    while (at < size) {
        switch (byte() % 4) {
            case 0: {
                const size_t n = byte();
                std::vector<uint8_t> bytes;
                while (bytes.size() < n && at < size) bytes.push_back(byte());
                deliver(bytes, group, said);
                break;
            }
            case 1: {
                const uint8_t command = byte();
                const uint8_t status = byte();
                const uint8_t other = byte();
                std::vector<uint8_t> payload;
                if (command == 6 || command == 8) payload.push_back(status);
                deliver(sim::SimFrame::build(module ? 1 : 0, 0, other & 1 ? other : group, command, payload), group, said);
                break;
            }
            case 2: frames(byte() % 32); break;
            default:
                link->deviceDisconnected();
                link->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
                link->didDiscoverCharacteristicsForService(1);
                link->didDiscoverCharacteristicsForService(2);
                break;
        }
        waitForDownload(screen);
    }
    // Silence: within 3 s (and the frames the steps round to) a dialog closes the update.
    for (int i = 0; i < 3 * 64 + 8 && w.dialog.empty(); ++i) {
        frames(1);
        waitForDownload(screen);
    }
    if (w.dialog.empty()) __builtin_trap();
    const bool success = w.dialog == common->getStringByName("Update complete");
    const size_t blocks = screen->getDataFrames().count();
    if (success && !saidEverything(said, blocks)) __builtin_trap();
    const VersionCode stored = common->getSysVersion();
    if (!module && success != (stored == VersionCode{0, 2, 1, 0})) __builtin_trap();
    if (module && stored != before) __builtin_trap();

    // Gone, the screen gives the keep-alive back as setCheckBle(true) does.
    screen->removeFromParent();
    screen->release();
    const VersionCode v = common->getSysVersion();
    const bool newer = static_cast<double>(v.part1 + v.part2 / 10.0f + v.part3 / 100.0f + v.part4 / 1000.0f) > 0.2;
    if (BlueDataManager::getInstance()->getCheckBle() != newer) __builtin_trap();
    BlueDataManager::getInstance()->setCheckBle(false);
    if (engine::Node* dialog = w.scene->getChildByName("dialog")) dialog->removeFromParent();
    link->deviceDisconnected();
    frames(1);
    return 0;
}
