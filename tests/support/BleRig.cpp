/*
 * Puts the engine's file paths, the Java layer and BlueService into a known state, then listens in
 * on what they do. Custom-event listeners and a dialog handler append to public records while
 * frames() drives the director, and each event is stamped with the rig's frame counter. The
 * listeners and the handler capture the rig itself, so the destructor has to detach them from the
 * singletons that outlive it.
 */
#include "support/BleRig.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

#include "android/JavaLayer.h"
#include "android/NativeCallbacks.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace testsupport {

namespace {

const char* const kRobotEvents[] = {"blueNameEvent", "deviceConnected", "deviceDisconnected", "dataInterWork",
                                    "sendData",      "ReceiveData",     "timeOut"};

const char* const kTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
    "<string name=\"toast\">Note</string>\n"
    "<string name=\"ble_connect_dis\">The robot is disconnected</string>\n"
    "<string name=\"ble_disconnect_initiative\">Disconnect the robot?</string>\n"
    "</resources>\n";

// A frame starting with 0x50 carries its total length in the third byte, so 50 01 08 ... is copied
// as 8 bytes. Other data is taken as 2 raw bytes, and null gives an empty vector. The caller must
// supply at least that many readable bytes.
std::vector<unsigned char> frameBytes(const unsigned char* data) {
    if (!data) return {};
    const size_t n = data[0] == 0x50 ? data[2] : 2;
    return std::vector<unsigned char>(data, data + n);
}

}  // namespace

BleRig::BleRig() {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("orrin-ble-" + std::to_string(random()));
    std::filesystem::create_directories(folder_ / "res" / "data");
    std::filesystem::create_directories(folder_ / "writable");
    // The same table goes under each language's file name, so the texts don't depend on the
    // language selected.
    for (const char* file : {"ch", "hk", "en", "ru", "sp"}) {
        std::ofstream(folder_ / "res" / "data" / (std::string(file) + ".xml")) << kTable;
    }
    // The connection host's layout, which the not-connected prompts open.
    for (const char* file : {"csb/ble/bluetoothCommon.csb", "ui/ble/ble_return.png"}) {
        const std::filesystem::path target = folder_ / "res" / file;
        std::filesystem::create_directories(target.parent_path());
        // This overload throws when the source is missing or the target exists, so a bad resource
        // path fails the rig at construction.
        std::filesystem::copy_file(std::filesystem::path(ORRIN_RES_DIR) / file, target);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(folder_.string());
    files->setWritablePath((folder_ / "writable").string());
    engine::UserDefault::getInstance()->reset();

    android::JavaLayer::getInstance()->reset();
    android::NativeCallbacks::getInstance()->clear();
    CommonManager::getInstance();
    BlueService* service = BlueService::getInstance();
    // Installed only after the Java layer and the callbacks have been cleared, so the natives land
    // on a clean slate.
    BlueService::installNativeMethods();
    service->setDialogHandler([this](const std::string& title, const std::string& text, std::function<void(int)> cb,
                                     bool onlyOk, const std::string& name) {
        dialogs.push_back(Dialog{title, text, std::move(cb), onlyOk, name});
    });

    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : kRobotEvents) {
        std::string eventName = name;
        // The name is captured by value because the loop variable is gone by the time an event
        // arrives.
        auto* listener = dispatcher->addCustomEventListener(eventName, [this, eventName](engine::EventCustom* e) {
            Event record;
            record.name = eventName;
            record.frame = frames_;
            auto* data = static_cast<unsigned char*>(e->getUserData());
            if (eventName == "sendData") {
                // What was just written: the data carries no length, and a piece of a longer
                // frame has that frame's length byte.
                const auto& writes = android::JavaLayer::getInstance()->bluetoothUtils().writes();
                if (!writes.empty()) record.bytes.assign(writes.back().begin(), writes.back().end());
            } else if (eventName == "ReceiveData") {
                record.bytes = frameBytes(data);
            } else if (data) {
                record.text = reinterpret_cast<const char*>(data);
            }
            events.push_back(std::move(record));
        });
        // Kept alive even when a test resets the director's listeners.
        listener->retain();
        listeners_.push_back(listener);
    }
}

BleRig::~BleRig() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto* listener : listeners_) {
        // Removal stops further calls into this rig; release then gives up the reference retained
        // in the constructor.
        dispatcher->removeEventListener(listener);
        listener->release();
    }
    BlueService::getInstance()->setDialogHandler(nullptr);
    android::JavaLayer::getInstance()->reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void BleRig::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        // Counted before the loop runs, so an event raised during the first step is stamped 1, and
        // one raised before any step is stamped 0.
        ++frames_;
        engine::Director::getInstance()->mainLoop(dt);
    }
}

void BleRig::linkUp() {
    BlueService* service = BlueService::getInstance();
    service->deviceConnected("Orrin-RC01", "C8:FD:19:4A:00:01");
    service->didDiscoverCharacteristicsForService(1);
    service->didDiscoverCharacteristicsForService(2);
}

std::vector<BleRig::Event> BleRig::eventsNamed(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events) {
        if (e.name == name) out.push_back(e);
    }
    return out;
}

std::vector<std::vector<uint8_t>> BleRig::writes() const {
    const auto& all = android::JavaLayer::getInstance()->bluetoothUtils().writes();
    // The index is clamped because a Java layer reset may leave fewer writes than were already
    // seen; the result is then empty rather than an invalid range.
    return std::vector<std::vector<uint8_t>>(all.begin() + static_cast<long>(std::min(writesSeen_, all.size())),
                                             all.end());
}

void BleRig::forgetRecords() {
    events.clear();
    dialogs.clear();
    android::JavaLayer::getInstance()->registry().clearCalls();
    // The Java layer's write list is kept and only the starting index moves: with 5 writes so far,
    // writes() next begins at the sixth. The frame counter runs on.
    writesSeen_ = android::JavaLayer::getInstance()->bluetoothUtils().writes().size();
}

}  // namespace testsupport
