/*
 * Joins a BleRig, a simulated radio and a local app server so the firmware screens can run from
 * connection to download within one process. Tests prepare the robot and the server's records,
 * open a screen, then step frames until a condition holds. Stepping goes through the BleRig, which
 * drives the director and so the radio attached to its frame loop. Image files live in the
 * BleRig's temporary folder, so that rig must outlast the server.
 */
#include "support/FirmwareRig.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BleReplyMessageData.h"
#include "ble/BlueService.h"
#include "core/AppSettings.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "settings/FirmwareUpdate.h"
#include "sim/SimController.h"
#include "sim/SimFirmware.h"
#include "sim/SimFrame.h"
#include "sim/server/AppServer.h"
#include "support/TouchInjector.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

namespace testsupport {

namespace {

constexpr float kDt = 1.0f / 64;

}  // namespace

// The BleRig is declared first and so is already built here: its resource root is replaced below,
// while its writable folder stays in use.
FirmwareRig::FirmwareRig() : radio_(std::make_shared<android::SimRadio>()) {
    // The repository's own layouts, pictures and language tables; files are written only in the
    // rig's writable folder.
    auto* files = engine::FileUtils::getInstance();
    // The root is the parent of the resource directory and "res" is the search path, so /a/res
    // gives root /a. Both must be set before the language tables are loaded.
    files->setResourceRoot(std::filesystem::path(ORRIN_RES_DIR).parent_path().string());
    files->setSearchPaths({"res"});
    engine::LayoutLoader::getInstance()->reset();
    CommonManager::getInstance()->loadingLangue();

    auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2048, 1536));
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);

    DialogFactory::getInstance()->setDialogObserver(
        [this](const std::string& title, const std::string& text, const std::string& name, PopMenu* dialog) {
            // A dialog counts as OK-only when its cancel button is absent or hidden; a null dialog
            // is recorded that way too.
            const engine::Node* cancel = dialog ? testing_support::TouchInjector::findNode(dialog, "cancel") : nullptr;
            dialogs.push_back(Shown{title, text, name, !cancel || !cancel->isVisible()});
        });

    robot().setLinkEventInterval(0);
    // This is the module that listModule() later takes from the front of the list.
    robot().addModule(sim::SimModule::ofType(17091, 1, 3));
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(radio_);
    radio_->attachToFrameLoop();

    AppSettings* settings = AppSettings::getInstance();
    const std::filesystem::path data = ble_.folder() / "server";
    std::filesystem::create_directories(data / "files" / "fw");
    server_ = std::make_unique<sim::AppServer>(
        sim::AppServer::Config{settings->getSigningSuffix(), settings->getFieldMarks(), data.string()});
    server_->start();
    // Each region gets the local address, so the region selected makes no difference to where
    // requests go.
    for (int region = 0; region < AppSettings::kApiBaseCount; ++region) settings->setApiBase(region, server_->baseUrl());
    CommonManager::getInstance()->setBaseHttp(server_->baseUrl());
}

FirmwareRig::~FirmwareRig() {
    // The observer captures this rig and the factory outlives it, so it is detached first. Screens
    // are released next, while the radio and server still exist. The BleRig, as the first member,
    // is destroyed last and removes the folder the server was using.
    DialogFactory::getInstance()->setDialogObserver(nullptr);
    kept_.clear();
    radio_->detachFromFrameLoop();
    server_->stop();
    AppSettings::getInstance()->resetToDefaults();
}

std::string FirmwareRig::url(const std::string& file) const { return server_->baseUrl() + "fw/" + file; }

bool FirmwareRig::waitForRequests(size_t count) {
    return waitUntil([this, count] {
        size_t answered = 0;
        // A request with status 0 is still unanswered. The count runs over the server's whole
        // list, so a second wait must include the requests of the first.
        for (const auto& r : server_->requests()) answered += r.status != 0 ? 1 : 0;
        return answered >= count;
    });
}

sim::SimController& FirmwareRig::robot() { return radio_->controller(); }

sim::SimFirmware& FirmwareRig::firmware() { return *robot().firmware(); }

bool FirmwareRig::connect() {
    BlueService::getInstance()->connect(robot().address());
    // Waits for both the recorded event and the service's own flag, for up to 320 frames, which is
    // 5 seconds of frame time. An event left from an earlier link also satisfies the first part
    // unless the records were forgotten.
    const bool up = framesUntil([this] { return !ble_.eventsNamed("dataInterWork").empty() &&
                                                BlueService::getInstance()->getIsConnected(); },
                                320);
    const auto& v = robot().version();
    // The version is passed on even when the link failed, so callers must check the result.
    CommonManager::getInstance()->setSysVersion({v[0], v[1], v[2], v[3]});
    return up;
}

void FirmwareRig::listModule() {
    sim::SimModule& m = robot().modules().front();
    m.assigned = true;
    m.id = 1;
    // The module's identity is packed into a reply frame and parsed back by the app's own record
    // class, so the device list is filled from parsed data. The version is then set under the same
    // id, 1.
    std::vector<uint8_t> reply = sim::SimFrame::build(0, 0, 1, 2, std::vector<uint8_t>(m.identity.begin(), m.identity.end()));
    BleReplyMessageData record;
    record.createMessageData(reply.data(), static_cast<int>(reply.size()));
    CommonManager::getInstance()->addDevice(record);
    CommonManager::getInstance()->setVersion(1, {m.version[0], m.version[1], m.version[2], m.version[3]});
}

std::vector<uint8_t> FirmwareRig::image(size_t size) {
    // Four bytes are left for the trailer: size 100 gives a 96-byte body. A size below 4 gives an
    // empty body, so the result is the trailer alone.
    std::vector<uint8_t> body(size < 4 ? 0 : size - 4);
    // A repeatable pattern that wraps at 256: bytes 0 and 1 are 5 and 18, byte 19 is 252 and byte
    // 20 is 9.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 13 + 5);
    return sim::SimFirmware::withTrailer(body);
}

void FirmwareRig::offer(int module, const std::string& version, const std::string& file,
                        const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the record that points to it is added.
    std::ofstream(ble_.folder() / "server" / "files" / "fw" / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    addRecord(module, version, file, url(file));
}

void FirmwareRig::addRecord(int module, const std::string& version, const std::string& file,
                            const std::string& address) {
    CommonManager::getInstance()->addFirmware({{"firmware_module", engine::Value(module)},
                                               {"module_name", engine::Value(module == 3 ? "main" : "motor")},
                                               {"firm_version", engine::Value(version)},
                                               {"file_name", engine::Value(file)},
                                               {"down_address", engine::Value(address)},
                                               {"content", engine::Value("notes")}});
}

FirmwareUpdate* FirmwareRig::open(FirmwareModule module) {
    FirmwareUpdate* screen = FirmwareUpdate::create(module);
    if (!screen) return nullptr;
    // The extra reference keeps the returned pointer valid after the screen leaves the scene,
    // until the rig is destroyed.
    kept_.emplace_back(screen);
    scene_->addChild(screen);
    return screen;
}

void FirmwareRig::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Counts only steps made through this rig; calling ble().frames() directly advances the
        // BleRig's counter but not this one.
        ++frames_;
        ble_.frames(1, kDt);
    }
}

// The condition is checked before each step and once more after the last, so a limit of 0 still
// tests it once without stepping.
bool FirmwareRig::framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// Bounded by 10 seconds of real time, since network work doesn't follow the frame clock. The short
// sleep leaves time for other threads, and the number of frames stepped varies from run to run.
bool FirmwareRig::waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

std::string FirmwareRig::text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

PopMenu* FirmwareRig::openDialog() const {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<PopMenu*>(scene->getChildByName("dialog")) : nullptr;
}

bool FirmwareRig::answer(bool ok) {
    PopMenu* dialog = openDialog();
    if (!dialog) return false;
    engine::Node* button = testing_support::TouchInjector::findNode(dialog, ok ? "ok" : "cancel");
    // A hidden button is refused rather than tapped, so answering Cancel on an OK-only dialog
    // returns false.
    if (!button || !button->isVisible()) return false;
    testing_support::TouchInjector().tap(testing_support::TouchInjector::worldCenter(button));
    return true;
}

std::vector<int> FirmwareRig::analytics(const std::string& name) const {
    std::vector<int> values;
    for (const auto& e : android::JavaLayer::getInstance()->dataTolstatHelper().events()) {
        if (e.kind == "recordCalculateEvent" && e.name == name) values.push_back(e.value);
    }
    return values;
}

}  // namespace testsupport
