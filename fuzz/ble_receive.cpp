// Arbitrary notifications into the robot link's receive path, with the link up and a reply
// awaited. Input: chunks of [n][n bytes], each delivered as one notification; a length byte of
// 0xFF steps a few frames instead.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "android/JavaLayer.h"
#include "android/NativeMethods.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/LogSink.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/support/ByteReader.h"

namespace {

volatile unsigned char sink;

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::LogSink::getInstance()->toMemory(0);
    const auto folder = std::filesystem::temp_directory_path() / "orrin-fuzz-ble";
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance()->setWritablePath(folder.string());
    CommonManager::getInstance();
    BlueService::getInstance()->setDialogHandler(
        [](const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&) {});
    // Listeners read every byte the frame copy says it has.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "ReceiveData", [](engine::EventCustom* event) {
            const auto* frame = static_cast<const unsigned char*>(event->getUserData());
            unsigned char x = 0;
            for (int i = 0; i < frame[2]; ++i) x ^= frame[i];
            sink = x;
        });
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 64); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    BlueService* service = BlueService::getInstance();
    BlueDataManager* queue = BlueDataManager::getInstance();
    queue->stopCheckBlueOff();
    service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    service->didDiscoverCharacteristicsForService(1);
    service->didDiscoverCharacteristicsForService(2);
    // The serial request: its reply is read byte by byte.
    queue->getMainSN();
    queue->query();
    frame();
    frame();

    fuzz_support::forEachChunk(
        data, size,
        [](const uint8_t* bytes, size_t n) {
            Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(std::vector<uint8_t>(bytes, bytes + n));
            frame();
        },
        [] {
            for (int i = 0; i < 8; ++i) frame();
        });
    service->deviceDisconnected();
    CommonManager::getInstance()->clearDevice();
    engine::AndroidLog::getInstance()->clear();
    return 0;
}
