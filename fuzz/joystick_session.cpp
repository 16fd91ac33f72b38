// The joystick is driven by fingers, frame times and a link that comes and goes, over modules the
// robot reports (any colour byte, any number of motors). Whatever the input: every speed written
// carries a channel of 0 to 13 and a code of 0, 20 to 100 or 121 to 200; the send queue never
// holds two speeds of one channel without a stop between them; and with the link up and every finger lifted the queue empties
// within k + 3 frames (k handles), the last speed written a stop.
//
// Input: byte 0 the module count (0 to 7), then a colour byte per module (its low bit off makes it
// a motor, on another kind), then operations of two bytes each.
#include <cstddef>
#include <cstdint>

#include <algorithm>
#include <iterator>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BleData.h"
#include "ble/BlueDataManager.h"
#include "ble/BlueService.h"
#include "ble/DeviceList.h"
#include "core/CommonManager.h"
#include "core/DeviceInfo.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "shell/JoystickItem.h"
#include "shell/JoystickLayer.h"

namespace {

constexpr int kFingers = 4;

struct Rig {
    std::shared_ptr<android::SimRadio> radio;
    uint64_t seen = 0;  // robot writes checked so far
    bool haveSpeed = false;
    int lastCode = 0;
};

Rig& rig() {
    static Rig* made = [] {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(ORRIN_SOURCE_DIR);
        files->setSearchPaths({"res"});
        const auto writable = std::filesystem::temp_directory_path() / "orrin-fuzz-joystick/";
        std::filesystem::create_directories(writable);
        files->setWritablePath(writable.string());
        engine::UserDefault::getInstance()->setBoolForKey("joystickGuide", true);
        engine::UserDefault::getInstance()->setBoolForKey("devlistGuide", true);
        auto* view = engine::GLView::createWithRect("orrin", engine::Rect(0, 0, 2730, 1536));
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
        CommonManager::getInstance();
        BlueService::getInstance();
        BlueService::installNativeMethods();
        auto* r = new Rig();
        r->radio = std::make_shared<android::SimRadio>();
        r->radio->controller().setLinkEventInterval(0);
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(r->radio);
        r->radio->attachToFrameLoop();
        return r;
    }();
    return *made;
}

// Every write the robot got since the last look: speeds on a module channel with a code the
// handles send.
void checkWrites(Rig& r) {
    const sim::SimController& robot = r.radio->controller();
    const auto& received = robot.received();
    const uint64_t fresh = std::min<uint64_t>(robot.receivedTotal() - r.seen, received.size());
    r.seen = robot.receivedTotal();
    for (size_t i = received.size() - fresh; i < received.size(); ++i) {
        const std::vector<uint8_t>& bytes = received[i].bytes;
        if (bytes.size() != 2) continue;
        const int high = bytes[0] - 0x80;
        const int channel = high / 8;
        const int code = high % 8 * 128 + bytes[1];
        if (high < 0 || channel > 13) __builtin_trap();
        if (code != 0 && (code < 20 || (code > 100 && code < 121) || code > 200)) __builtin_trap();
        r.haveSpeed = true;
        r.lastCode = code;
    }
}

// One speed per channel between stops: a speed replaces its channel's queued one unless a stop
// stands behind that one, so that stops keep their place among the speeds.
void checkQueue() {
    int perChannel[16] = {};
    for (const BleData& record : BlueDataManager::getInstance()->getQueue()) {
        if (record.data.size() != 2) continue;
        const int high = record.data[0] - 0x80;
        const int code = high % 8 * 128 + record.data[1];
        if (code == 0) {
            std::fill(std::begin(perChannel), std::end(perChannel), 0);
        } else if (++perChannel[(high / 8) & 15] > 1) {
            __builtin_trap();
        }
    }
}

void frame(Rig& r, float dt) {
    engine::Director::getInstance()->mainLoop(dt);
    checkWrites(r);
    checkQueue();
}

// A link that comes up again starts a new count of what was written on it.
void linkUp(Rig& r) {
    BlueService* service = BlueService::getInstance();
    if (service->getIsConnected()) return;
    service->connect(r.radio->controller().address());
    for (int i = 0; i < 8 && !service->getIsConnected(); ++i) frame(r, 1.0f / 60);
    r.haveSpeed = false;
}

JoystickLayer* open(engine::Scene* scene) {
    auto* joystick = new (std::nothrow) JoystickLayer();
    if (!joystick || !joystick->init()) {
        delete joystick;
        return nullptr;
    }
    joystick->autorelease();
    scene->addChild(joystick, 0);
    return joystick;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig& r = rig();
    if (size == 0) return 0;
    size_t at = 0;
    const int count = data[at++] % 8;
    std::vector<DeviceInfo> modules;
    for (int i = 0; i < count && at < size; ++i) {
        DeviceInfo module;
        module.id = i + 1;
        module.colorId = data[at] >> 1 | (data[at] & 0x80);
        module.type = data[at] & 1 ? 18012 : JoystickLayer::kMotorType;
        modules.push_back(module);
        ++at;
    }
    engine::Random::getInstance()->seed(1);
    CommonManager::getInstance()->setDeviceList(modules);
    linkUp(r);

    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->replaceScene(scene);
    frame(r, 1.0f / 60);
    // Kept for the session: return may take it off the scene meanwhile.
    const engine::RefPtr<JoystickLayer> joystick(open(scene));
    engine::GLView* view = director->getOpenGLView();
    bool down[kFingers] = {};
    const auto lift = [&](int finger) {
        if (!down[finger]) return;
        if (engine::Touch* touch = view->getTouch(finger)) view->touchesEnded({finger}, {touch->getLocation()});
        down[finger] = false;
    };

    int frames = 0;
    for (; at + 1 < size && frames < 600; at += 2) {
        const uint8_t op = data[at];
        const uint8_t arg = data[at + 1];
        const int finger = (op >> 4) % kFingers;
        switch (op % 8) {
        case 0: {  // a finger on a handle, or on a title button
            if (down[finger] || !joystick || !joystick->getParent()) break;
            const auto& items = joystick->getItems();
            engine::Vec2 point(static_cast<float>(arg) * 10.0f, static_cast<float>(arg % 16) * 90.0f);
            if (!items.empty() && arg < 200) {
                engine::ui::Button* knob = items[arg % items.size()]->getHandle();
                if (knob) point = knob->convertToWorldSpace(engine::Vec2(90, 90));
            }
            view->touchesBegan({finger}, {point});
            down[finger] = true;
            break;
        }
        case 1:  // moved up or down from where it went down
            if (engine::Touch* touch = down[finger] ? view->getTouch(finger) : nullptr) {
                view->touchesMoved({finger}, {touch->getStartLocation() + engine::Vec2(0, (arg - 128) * 2.0f)});
            }
            break;
        case 2:
            lift(finger);
            break;
        case 3:
            if (down[finger] && view->getTouch(finger)) view->touchesCancelled({finger}, {view->getTouch(finger)->getLocation()});
            down[finger] = false;
            break;
        case 4:
        case 5: {  // frames of 1/120 s to 0.05 s
            const float dt = 1.0f / 120.0f + (0.05f - 1.0f / 120.0f) * static_cast<float>(arg % 64) / 63.0f;
            for (int i = 0; i <= arg / 64; ++i, ++frames) frame(r, dt);
            break;
        }
        case 6:  // the link drops, or comes back
            if (BlueService::getInstance()->getIsConnected()) {
                r.radio->controller().dropLink();
            } else {
                linkUp(r);
            }
            break;
        default: {  // a module takes another colour and the module list is opened and closed
            std::vector<DeviceInfo> list = CommonManager::getInstance()->getDeviceList();
            if (!list.empty()) list[arg % list.size()].colorId = arg;
            CommonManager::getInstance()->setDeviceList(list);
            if (joystick && joystick->getParent()) {
                if (engine::Node* colour = joystick->getLayoutRoot()->getChildByName("title")) {
                    if (auto* button = dynamic_cast<engine::ui::Button*>(colour->getChildByName("colorBtn"))) {
                        const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(55, 55));
                        view->touchesBegan({kFingers}, {centre});
                        view->touchesEnded({kFingers}, {centre});
                    }
                }
            }
            // The list closed again by its return button, before any finger reaches its tiles.
            for (engine::Node* child : director->getRunningScene()->getChildren()) {
                if (!dynamic_cast<DeviceList*>(child)) continue;
                if (auto* back = dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("return", child))) {
                    const engine::Size& box = back->getContentSize();
                    const engine::Vec2 centre = back->convertToWorldSpace(engine::Vec2(box.width / 2, box.height / 2));
                    view->touchesBegan({kFingers}, {centre});
                    view->touchesEnded({kFingers}, {centre});
                }
                break;
            }
            break;
        }
        }
    }

    // Link up, and time for what earlier lifts queued (three stops each) to go out while the
    // fingers still down keep their one speed each. Then every finger lifted in turn, with time for
    // its stops: the queue then empties within k + 3 frames, the last speed a stop.
    linkUp(r);
    const size_t handles = joystick && joystick->getParent() ? joystick->getItems().size() : 0;
    for (size_t i = 0; i < 3 * kFingers + handles + 2; ++i) frame(r, 1.0f / 60);
    for (int finger = 0; finger < kFingers; ++finger) {
        if (!down[finger]) continue;
        lift(finger);
        for (int i = 0; i < 4; ++i) frame(r, 1.0f / 60);
    }
    bool empty = BlueDataManager::getInstance()->getQueueSize() == 0;
    for (size_t i = 0; i < handles + 3 && !empty; ++i) {
        frame(r, 1.0f / 60);
        empty = BlueDataManager::getInstance()->getQueueSize() == 0;
    }
    if (BlueService::getInstance()->getIsConnected() && !empty) __builtin_trap();
    if (BlueService::getInstance()->getIsConnected() && r.haveSpeed && r.lastCode != 0) __builtin_trap();

    if (joystick && joystick->getParent()) joystick->removeFromParent();
    frame(r, 1.0f / 60);
    frame(r, 1.0f / 60);
    r.haveSpeed = false;
    return 0;
}
