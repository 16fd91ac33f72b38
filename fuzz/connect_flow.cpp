// The connect-and-initialise flow against a controller the input plays. Input: operations, each an
// op byte and its arguments: a notification, an answer to the last frame the app wrote (its key,
// module byte and payload), a module identity, link events, a drop, frame steps. Then the peer
// falls silent, and the connection host must be gone within the watchdog's bound (dialogs answered
// as a user would), leaving the link down with nothing listed or the modules numbered 1 to N.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "android/JavaLayer.h"
#include "android/standins/BleRadio.h"
#include "android/standins/BleRadioListener.h"
#include "ble/BlueCommon.h"
#include "ble/BlueConnet.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/network/TransferWorker.h"
#include "engine/scene/Scene.h"
#include "fuzz/support/ByteReader.h"
#include "fuzz/support/ScreensSetUp.h"
#include "net/RequestClock.h"
#include "sim/SimFrame.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

namespace {

constexpr float kDt = 1.0f / 64;

// The radio whose far end is the input: what it reports is what the harness tells it to.
class ScriptedRadio : public android::BleRadio {
public:
    void setListener(android::BleRadioListener* listener) override { listener_ = listener; }
    void startScan() override {}
    void stopScan() override {}
    bool connect(const std::string&) override { return true; }
    void disconnect() override {
        if (listener_) listener_->onDisconnected();
    }
    void write(const std::vector<uint8_t>& bytes) override { last_ = bytes; }

    android::BleRadioListener* listener() const { return listener_; }
    const std::vector<uint8_t>& lastWrite() const { return last_; }

private:
    android::BleRadioListener* listener_ = nullptr;
    std::vector<uint8_t> last_;
};

engine::Scene* scene = nullptr;
std::shared_ptr<ScriptedRadio> radio;

void setUpOnce() {
    if (scene) return;
    scene = fuzz_support::screensSetUp("orrin-fuzz-connect");
    RequestClock::fix(1700000000);  // the firmware list request is the same bytes every time
    radio = std::make_shared<ScriptedRadio>();
}

void frame() { engine::Director::getInstance()->mainLoop(kDt); }

// The connect screen asks the server for its firmware list as it opens. Its answer (a refusal:
// nothing listens there) is in before the input plays, so the frame it lands on does not depend
// on how fast the network thread is.
__attribute__((no_sanitize("coverage"))) void waitForTheNetwork() {
    const std::time_t deadline = std::time(nullptr) + 20;
    while (engine::TransferWorker::inFlight() > 0) {
        if (std::time(nullptr) > deadline) __builtin_trap();
        ::usleep(50);
    }
}

// Closes an open dialog as its OK would.
void answerDialog() {
    auto* menu = dynamic_cast<PopMenu*>(scene->getChildByName("dialog"));
    if (!menu) return;
    engine::Node* ok = nullptr;
    std::vector<engine::Node*> open = {menu};
    while (!open.empty() && !ok) {
        engine::Node* node = open.back();
        open.pop_back();
        if (node->getName() == "ok") ok = node;
        for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    if (!ok) return;
    const engine::Vec2 at = ok->convertToWorldSpace(
        engine::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->touchesBegan({0}, {at});
    view->touchesEnded({0}, {at});
}

void linkEvent(android::BleRadioListener* to, uint8_t which) {
    switch (which % 6) {
        case 0: to->onConnected("Orrin-RC01", "C8:FD:19:4A:00:01"); break;
        case 1: to->onCharacteristics(1); break;
        case 2: to->onCharacteristics(2); break;
        case 3: to->onCharacteristics(0); break;
        case 4: to->onCharacteristics(-1); break;
        default: to->onCharacteristics(which % 2 ? 1 : 2); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    android::JavaLayer::getInstance()->reset();
    BlueService::installNativeMethods();
    android::JavaLayer::getInstance()->bluetoothUtils().setRadio(radio);
    BlueDataManager::getInstance()->stopCheckBlueOff();
    CommonManager::getInstance()->clearDevice();
    if (BlueService::getInstance()->getLinkUp()) BlueService::getInstance()->deviceDisconnected();
    scene->removeAllChildren();
    BlueService::getInstance()->connect("C8:FD:19:4A:00:01");
    BlueCommon* host = BlueCommon::create(BLUE_TYPE_CONNECT);
    if (!host) __builtin_trap();
    scene->addChild(host, 1);
    waitForTheNetwork();
    android::BleRadioListener* peer = radio->listener();
    if (!peer) __builtin_trap();
    // The usual start, unless the input plays its own.
    if (size == 0 || data[0] != 0xEE) {
        for (uint8_t code : {0, 1, 2, 3}) linkEvent(peer, code);
    }

    fuzz_support::ByteReader in{data, size};
    int ops = 0;
    while (!in.done() && ++ops < 512) {
        const uint8_t op = in.byte();
        switch (op % 8) {
            case 0: peer->onBytesReceived(in.bytes(in.byte() % 32)); break;
            case 1: {  // an answer to the last write: its key, a module byte, a payload
                const std::vector<uint8_t>& asked = radio->lastWrite();
                if (asked.size() < 10) break;
                const uint8_t subject = in.byte();
                peer->onBytesReceived(
                    sim::SimFrame::build(0, subject, asked[7], static_cast<uint8_t>(asked[9] + 1), in.bytes(in.byte() % 8)));
                break;
            }
            case 2: peer->onBytesReceived(sim::SimFrame::build(0, 0, 1, 2, in.bytes(7))); break;
            case 3: linkEvent(peer, in.byte()); break;
            case 4: peer->onDisconnected(); break;
            case 5: {
                const int n = 1 + in.byte() % 24;
                for (int i = 0; i < n; ++i) frame();
                break;
            }
            case 6: answerDialog(); break;
            default: frame(); break;
        }
    }

    // The peer is silent now. Each time-out the flow acts on is progress, so the bound grows with
    // the version requests left (one per listed module); battery dialogs are answered.
    const int listed = CommonManager::getInstance()->getId();
    const double bound = BlueConnet::kWatchdogSeconds + 2.0 + (listed + 4) * 1.2;
    int waited = 0;
    int openFor = 0;
    while (scene->getChildByName("BlueCommon")) {
        if (++waited > static_cast<int>(bound / kDt)) __builtin_trap();
        openFor = scene->getChildByName("dialog") ? openFor + 1 : 0;
        if (openFor > 16) {
            answerDialog();
            openFor = 0;
        }
        frame();
    }
    for (int i = 0; i < 4; ++i) frame();

    const std::vector<DeviceInfo> modules = CommonManager::getInstance()->getDeviceList();
    if (!BlueService::getInstance()->getLinkUp() && !modules.empty()) __builtin_trap();
    for (size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].id != static_cast<int>(i) + 1) __builtin_trap();
        for (size_t j = 0; j < i; ++j) {
            if (modules[j].sn == modules[i].sn) __builtin_trap();
        }
    }
    scene->removeAllChildren();
    frame();
    engine::AndroidLog::getInstance()->clear();
    return 0;
}
