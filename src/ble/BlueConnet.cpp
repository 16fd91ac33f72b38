/*
 * Runs the dialogue with a freshly linked robot: it lists the modules and gives them ids, reads
 * their colours and versions, then closes with a dialog where one is due. Events drive it. ask
 * stores one outstanding request and queues it, "sendData" marks it written, and "ReceiveData" or
 * "timeOut" settles it and picks the next step. Answers and timeouts that do not fit the written
 * request are ignored, so request_ must be current before anything is sent. A per-frame tick
 * starts the flow and ends it when it stalls. The endings meet in finish, which takes effect once.
 */
#include "ble/BlueConnet.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "ble/BleReplyMessageData.h"
#include "ble/BlueDataManager.h"
#include "ble/BluePlugin.h"
#include "ble/BlueService.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/event/EventCustom.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "net/KelHttpClient.h"
#include "platform/DataTolstatService.h"
#include "settings/FirmwareUpdate.h"
#include "ui/DialogFactory.h"
#include "ui/PopMenu.h"

namespace {

constexpr const char* kTickKey = "connectFlow";

// Where a request goes and what answers it.
struct Wire {
    unsigned char target;
    unsigned char group;
    unsigned char command;
};

// The id is cut to one byte, as the frame carries it. The query and the id assignment go to target
// 0xFF, whereas colour and module version requests go to the module's own id.
Wire wireOf(ReplyTimeOutType kind, int id) {
    const auto module = static_cast<unsigned char>(id);
    switch (kind) {
        case REPLY_QUERY: return {0xFF, 1, 1};
        case REPLY_SET_ID: return {0xFF, 1, 3};
        case REPLY_GET_COLOR: return {module, 1, 5};
        case REPLY_FINISH_SET: return {0, 1, 8};
        case REPLY_MAIN_VERSION: return {0, 32, 3};
        case REPLY_DEVICE_VERSION: return {module, 32, 7};
        default: return {0, 0, 0};
    }
}

// An answer carries the request's group and the request's command plus one: the query (1, 1) is
// answered by 10002, and a module version request (32, 7) by 320008. The module id plays no part
// in the key, so 0 will do.
int replyKeyOf(ReplyTimeOutType kind) {
    const Wire wire = wireOf(kind, 0);
    return wire.group * 10000 + wire.command + 1;
}

// Bytes an answer must hold to be read: its fixed part and the bytes its readers take.
int neededLength(int key) {
    switch (key) {
        case 10002: return 17;  // identity, bytes 10 to 16
        case 10006: return 12;  // colours, bytes 10 and 11
        case 320004:
        case 320006:
        case 320008: return 14;  // version, bytes 10 to 13
        default: return 10;
    }
}

VersionCode versionAt(const unsigned char* b) { return VersionCode{b[10], b[11], b[12], b[13]}; }

std::string text(const char* key) { return CommonManager::getInstance()->getStringByName(key); }

// The OK of an update offer: the update screen for that firmware on the running scene.
std::function<void(int)> offerUpdate(FirmwareModule module) {
    // Captures just the module and looks up the running scene when the button is pressed, so the
    // offer still works after the connect screen is gone.
    return [module](int button) {
        if (button != 1) return;
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        FirmwareUpdate* update = FirmwareUpdate::create(module);
        if (scene && update) scene->addChild(update);
    };
}

}  // namespace

BlueConnet* BlueConnet::create() { return createWithCsb<BlueConnet>(kLayout); }

BlueConnet::BlueConnet() {
    // The server's firmware list, asked anew for each connection, so that finish can compare.
    if (auto client = KelHttpClient::create()) client->checkVersion();
}

BlueConnet::~BlueConnet() { unschedule(kTickKey); }

bool BlueConnet::init() {
    // Goes straight to the engine layer's init instead of BaseBlueLayer::init, which is why initUI
    // is called by hand below.
    if (!engine::Layer::init()) return false;
    initUI();
    for (const char* name :
         {"deviceConnected", "deviceDisconnected", "dataInterWork", "sendData", "ReceiveData", "timeOut"}) {
        addBlueEventListener(name);
    }
    // The start once the link is fully up, and the watchdog.
    schedule([this](float dt) { tick(dt); }, kTickKey);
    return true;
}

void BlueConnet::initUI() {
    engine::Node* root = layoutRoot;
    if (!root) return;
    if (auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 3500.0f, 1536.0f)) {
        shade->setPositionX(-getPositionX());
        engine::log("bg x = %f", shade->getPositionX());
        shade->setOpacity(0);
        shade->runAction(engine::FadeTo::create(1.5f, 170));
        shade->setLocalZOrder(0);
        shade->setPosition(0.0f, 0.0f);
        addChild(shade, 0);
    }

    engine::Node* btn = getNodeByName("btn");
    if (btn) {
        btn->setRotation(-4.0f);
        // Both tracks last 6 s (4 x 1.5 and 2 x 3) and end where they began, so the repeats
        // neither drift nor fall out of step. From the -4 degrees set above, the swing goes to +4
        // and back.
        btn->runAction(engine::RepeatForever::create(engine::Spawn::create(
            engine::Sequence::create(engine::MoveBy::create(1.5f, engine::Vec2(0, 15)),
                                     engine::MoveBy::create(1.5f, engine::Vec2(0, -15)),
                                     engine::MoveBy::create(1.5f, engine::Vec2(0, 15)),
                                     engine::MoveBy::create(1.5f, engine::Vec2(0, -15))),
            engine::Sequence::create(engine::RotateBy::create(3.0f, 8.0f), engine::RotateBy::create(3.0f, -8.0f)))));
        const engine::Vec2 world = btn->getParent()->convertToWorldSpace(btn->getPosition());
        engine::log("btn posx = %f wx = %f", btn->getPositionX(), world.x);
    }

    engine::Node* texiao = getNodeByName("texiao");
    if (texiao) {
        for (engine::Node* child : std::vector<engine::Node*>(texiao->getChildren())) {
            const std::string& name = child->getName();
            engine::Node* inner = child->getChildByName(name);
            if (name.find("moon") != std::string::npos) {
                if (inner) {
                    inner->runAction(engine::RepeatForever::create(
                        engine::Sequence::create(engine::FadeOut::create(0.75f), engine::FadeIn::create(0.75f))));
                }
            } else if (name.find("star") != std::string::npos) {
                const float wait = static_cast<float>(engine::Random::getInstance()->randomInt(0, 200)) / 100.0f;
                child->setScale(0.0f);
                // This cycle and the one on the inner node below both take wait + 2 s, which keeps
                // the inner fade in step with the scaling. Changing one duration means changing
                // the other sequence as well.
                child->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::DelayTime::create(wait), engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(1.0f),
                    engine::ScaleTo::create(0.5f, 0.0f))));
                if (inner) {
                    inner->setOpacity(0);
                    inner->runAction(engine::RepeatForever::create(engine::Sequence::create(
                        engine::DelayTime::create(wait), engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f),
                        engine::FadeOut::create(0.5f), engine::DelayTime::create(0.5f))));
                }
            }
        }
    }

    statusText = dynamic_cast<engine::ui::Text*>(root->getChildByName("tx"));
    if (statusText) {
        statusText->setString(text("Get data"));
        statusText->setVisible(false);
    }

    engine::Node* name = root->getChildByName("name");
    engine::Node* nameBg = getNodeByName("nameBg");
    if (!texiao || !btn) return;
    // Taking the node off its parent may release the last reference, so it is held until the clip
    // adopts it. Passing false for cleanup keeps the actions started above running.
    const engine::RefPtr<engine::Node> keep(texiao);
    texiao->removeFromParentAndCleanup(false);
    for (engine::Node* node : {btn, name, nameBg}) {
        if (node) node->setVisible(false);
    }
    // The nodes are shown again 0.7 s later from an action, and by then they may be gone; weak
    // pointers turn that case into a no-op.
    const engine::WeakPtr<engine::Node> shownBtn(btn), shownName(name), shownBg(nameBg);
    texiao->setPositionY(texiao->getPositionY() - 900.0f);
    texiao->runAction(engine::Sequence::create(engine::MoveBy::create(0.7f, engine::Vec2(0, 900)),
                                               engine::CallFunc::create([shownBtn, shownName, shownBg] {
                                                   for (const auto& node : {shownBtn, shownName, shownBg}) {
                                                       if (node) node->setVisible(true);
                                                   }
                                               })));
    // Stencil for the slide-in: the node starts 900 points lower and can be seen only inside this
    // 800 x 800 square as it rises into place.
    auto* window = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 800.0f, 800.0f);
    auto* clip = window ? engine::ClippingNode::create(window) : nullptr;
    if (!clip) return;
    window->setPosition(664.0f, 408.0f);
    clip->addChild(texiao);
    btn->getParent()->addChild(clip);
}

void BlueConnet::onEnterTransitionDidFinish() {
    DataTolstatService::getInstance()->recordCountEvent("ble_connet");
    BaseBlueLayer::onEnterTransitionDidFinish();
}

void BlueConnet::setBlueName(const std::string& name) {
    auto* label = dynamic_cast<engine::ui::Text*>(layoutRoot ? layoutRoot->getChildByName("name") : nullptr);
    if (label) label->setString(name);
}

int BlueConnet::moduleCount() const { return CommonManager::getInstance()->getId(); }

void BlueConnet::status(const char* key) {
    if (statusText) statusText->setString(text(key));
}

void BlueConnet::record(int value) { DataTolstatService::getInstance()->recordCalculateEvent("ble_connect_error", value); }

// ---------------------------------------------------------------- the steps

void BlueConnet::reset() {
    if (!BlueService::getInstance()->getIsConnected()) return;
    KelTool::kelLog("---blue connet--- reset -----");
    status("Data initialization");
    BlueDataManager::getInstance()->reset();
}

void BlueConnet::chaxun() {
    if (!BlueService::getInstance()->getIsConnected()) return;
    status("Get device");
    ask(REPLY_QUERY);
}

void BlueConnet::getAllColor() {
    if (moduleCount() == 0) {
        ask(REPLY_FINISH_SET);
        return;
    }
    status("Get device color");
    colourIndex = 0;
    getColor();
}

// Fetches the list anew at each step and uses the module's stored id, not its index. An index past
// the end closes the session with the finish request.
void BlueConnet::getColor() {
    if (!BlueService::getInstance()->getIsConnected()) return;
    const std::vector<DeviceInfo> modules = CommonManager::getInstance()->getDeviceList();
    if (colourIndex >= static_cast<int>(modules.size())) {
        ask(REPLY_FINISH_SET);
        return;
    }
    ask(REPLY_GET_COLOR, modules[static_cast<size_t>(colourIndex)].id);
}

// Goes to the queue directly instead of through ask, so no request is recorded for onReply to
// match with the answer.
void BlueConnet::peizhi() {
    if (!BlueService::getInstance()->getIsConnected()) return;
    BlueDataManager::getInstance()->setId(moduleCount(), pendingIdentity.data());
}

void BlueConnet::finishSetting() { BlueDataManager::getInstance()->finishSet(); }

// Replaces whatever request was outstanding. The identity is copied into the request, so a repeat
// sends the same bytes even if pendingIdentity has changed. Storing comes before sending, so that
// a "sendData" event raised during the call already finds its request.
void BlueConnet::ask(ReplyTimeOutType kind, int moduleId) {
    Request request;
    request.kind = kind;
    request.moduleId = moduleId;
    request.replyKey = replyKeyOf(kind);
    request.identity = pendingIdentity;
    request_ = request;
    send(request_);
}

void BlueConnet::send(const Request& request) {
    BlueDataManager* queue = BlueDataManager::getInstance();
    switch (request.kind) {
        case REPLY_QUERY: queue->query(); break;
        case REPLY_SET_ID: queue->setId(request.moduleId, request.identity.data()); break;
        case REPLY_GET_COLOR: queue->getColor(request.moduleId); break;
        case REPLY_FINISH_SET: queue->finishSet(); break;
        case REPLY_MAIN_VERSION: queue->getMainVersion(); break;
        case REPLY_DEVICE_VERSION: queue->getDeviceVersion(request.moduleId); break;
        default: break;
    }
}

// ---------------------------------------------------------------- events

void BlueConnet::eventCallback(engine::EventCustom* event) {
    if (!event) return;
    const std::string& name = event->getEventName();
    auto* data = static_cast<const unsigned char*>(event->getUserData());
    if (name == "ReceiveData") {
        // The queue hands over a checked frame of byte 2 bytes.
        if (!data || data[2] < 10) return;
        BleReplyMessageData reply;
        reply.createMessageData(data, data[2]);
        onReply(reply);
    } else if (name == "deviceConnected") {
        stopAllActions();
    } else if (name == "dataInterWork") {
        if (interWork_) return;
        interWork_ = true;
        tryStart();
    } else if (name == "deviceDisconnected") {
        linkLost();
    } else if (name == "timeOut") {
        // The event data is the request kind as decimal text, not a frame.
        if (data) onTimeOut(std::atoi(reinterpret_cast<const char*>(data)));
    } else if (name == "sendData") {
        noteWritten(data);
    }
}

// Needs both the "dataInterWork" event and a connected service, in whichever order they arrive.
// The event handler and each tick both try, and started lets just one attempt through. The reset
// goes ahead of the first query so that it does not fall between a query and its answer.
void BlueConnet::tryStart() {
    if (started || ending_ || !interWork_ || !BlueService::getInstance()->getIsConnected()) return;
    started = true;
    progress();
    reset();
    chaxun();
}

void BlueConnet::tick(float dt) {
    // linkLost below can remove this screen from its parent; the reference keeps the object alive
    // until the tick returns.
    const engine::RefPtr<BlueConnet> keep(this);
    if (ending_) return;
    tryStart();
    // Time spent on the battery dialog does not count as idle, so the watchdog cannot end the flow
    // while the user is reading.
    if (awaitingBattery_) return;
    idle_ += dt;
    if (idle_ < kWatchdogSeconds) return;
    KelTool::kelLog("---blue connet--- no progress for %.0f s", static_cast<double>(kWatchdogSeconds));
    BlueService* service = BlueService::getInstance();
    if (service->getLinkUp()) {
        service->disconnect();
    } else if (service->getPlugin()) {
        // Not up yet: the service would do nothing, so the radio is told directly.
        service->getPlugin()->disconnect();
    }
    linkLost();
}

// Compares target, group and command of the bytes sent with the outstanding request; a colour
// request for module 2 needs 2, 1 and 5 in bytes 4, 7 and 9. Until that match is made, answers and
// timeouts are taken to belong to something earlier and are dropped.
void BlueConnet::noteWritten(const unsigned char* bytes) {
    if (request_.kind == REPLY_NONE || request_.written || !bytes) return;
    // Frames only (a raw speed message starts with its top bit set).
    if (bytes[0] != 0x50 || bytes[1] != 0x02 || bytes[2] < 10) return;
    const Wire wire = wireOf(request_.kind, request_.moduleId);
    if (bytes[4] == wire.target && bytes[7] == wire.group && bytes[9] == wire.command) request_.written = true;
}

void BlueConnet::onReply(const BleReplyMessageData& reply) {
    const int key = reply.replyKey;
    const unsigned char* b = reply.data;
    if (key == 320006) {
        // The voice version, never asked for here.
        if (reply.length < neededLength(key)) return;
        hasPendingIdentity = false;
        CommonManager::getInstance()->setVoiceVersion(versionAt(b));
        return;
    }
    if (request_.kind == REPLY_NONE || !request_.written || key != request_.replyKey) return;
    bool usable = reply.length >= neededLength(key);
    // Colour and version answers have the same key for every module, so byte 5 must also name the
    // module that was asked. An answer from another module leads to a repeat and is not stored.
    if (usable && (key == 10006 || key == 320008)) usable = b[5] == request_.moduleId;
    progress();
    if (!usable) {
        reask();
        return;
    }
    // Copied because the version case still needs the module id, and cleared before the switch
    // because the cases store new requests that must not be wiped afterwards.
    const Request answered = request_;
    request_ = Request();
    CommonManager* common = CommonManager::getInstance();
    switch (key) {
        case 10002:
            stopAllActions();
            hasPendingIdentity = false;
            // A newly listed module resets the count of idle answers and is given the current
            // module count as its id: with a count of 3 it becomes 3. The identity has to be
            // stored before ask, which copies it.
            if (common->addDevice(reply)) {
                idleAnswers_ = 0;
                std::copy(b + 10, b + 17, pendingIdentity.begin());
                hasPendingIdentity = true;
                if (BlueService::getInstance()->getIsConnected()) ask(REPLY_SET_ID, moduleCount());
            } else if (++idleAnswers_ >= kMaxIdleAnswers) {
                // Answers that only repeat listed modules would go on for ever.
                endEnumeration();
            } else {
                chaxun();
            }
            break;
        case 10004:
            hasPendingIdentity = false;
            stopAllActions();
            // Ids are one byte.
            if (moduleCount() >= kMaxModules) {
                endEnumeration();
            } else {
                chaxun();
            }
            break;
        case 10006:
            stopAllActions();
            common->changeColor(reply);
            ++colourIndex;
            if (colourIndex < moduleCount()) {
                getColor();
            } else {
                ask(REPLY_MAIN_VERSION);
            }
            break;
        case 10009:
            finish();
            break;
        case 320004:
            common->setSysVersion(versionAt(b));
            versionIndex = 0;
            // Module versions are asked by id, which is the zero-based versionIndex plus one. With
            // three modules the requests go to 1, 2 and 3, and the third answer makes the index 3
            // and ends the flow.
            ask(REPLY_DEVICE_VERSION, 1);
            break;
        case 320008:
            common->setVersion(answered.moduleId, versionAt(b));
            ++versionIndex;
            if (versionIndex < moduleCount()) {
                ask(REPLY_DEVICE_VERSION, versionIndex + 1);
            } else {
                finish();
            }
            break;
        default:
            break;
    }
}

// Repeats the same request after an unusable answer. Once the repeats are used up, it is handled
// as a timeout of its kind; written is still true at that point, so onTimeOut accepts it. For a
// repeat the mark is cleared before sending, so the new write has to be seen first.
void BlueConnet::reask() {
    if (request_.reasks >= kMaxReasks) {
        onTimeOut(request_.kind);
        return;
    }
    ++request_.reasks;
    request_.written = false;
    send(request_);
}

void BlueConnet::endEnumeration() {
    if (moduleCount() > 0) {
        getAllColor();
        return;
    }
    record(7);
    ask(REPLY_MAIN_VERSION);
}

// A timeout counts just for the written request of the same kind. For a query it is the normal end
// of the listing, as no further module has answered. A silent module version request is recorded
// and skipped, so one module does not hold up the rest.
void BlueConnet::onTimeOut(int type) {
    if (request_.kind == REPLY_NONE || type != request_.kind || !request_.written) return;
    progress();
    request_ = Request();
    const int count = moduleCount();
    switch (type) {
        case REPLY_QUERY:
            endEnumeration();
            break;
        case REPLY_SET_ID:
            if (count > 0) {
                getAllColor();
            } else {
                record(5);
                stopAllActions();
                batteryDialog("Please check battery");
            }
            break;
        case REPLY_GET_COLOR:
            // With modules listed as without: no module stays listed with a colour never read.
            record(6);
            stopAllActions();
            batteryDialog("Please check battery2");
            break;
        case REPLY_FINISH_SET:
            finish();
            break;
        case REPLY_MAIN_VERSION:
            record(8);
            versionIndex = 0;
            if (count == 0) {
                ask(REPLY_FINISH_SET);
            } else {
                ask(REPLY_DEVICE_VERSION, 1);
            }
            break;
        case REPLY_DEVICE_VERSION:
            record(9);
            ++versionIndex;
            if (versionIndex < count) {
                ask(REPLY_DEVICE_VERSION, versionIndex + 1);
            } else {
                ask(REPLY_FINISH_SET);
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- endings

void BlueConnet::linkLost() {
    stopAllActions();
    // finish may take this screen off the scene, and the lines after it still run on the object.
    // The callers shown, the tick and the event listener, hold a reference for that time.
    finish();
    record(4);
    dialog("ble_connect_dis", nullptr);
}

void BlueConnet::dialog(const char* key, std::function<void(int)> callback, const char* okKey) {
    PopMenu* shown = DialogFactory::getInstance()->showDialog(text("toast"), text(key), std::move(callback), nullptr,
                                                              true, "dialog", "OK", "Cancel");
    if (shown && okKey) shown->setOkTx(text(okKey));
}

void BlueConnet::batteryDialog(const char* key) {
    // Holds the watchdog until the dialog is answered. Whichever button is pressed, the callback
    // queues the finish request, disconnects and ends the screen.
    awaitingBattery_ = true;
    // The dialog may outlive the screen.
    dialog(key, [screen = engine::WeakPtr<BlueConnet>(this)](int) {
        BlueConnet* self = screen.get();
        if (!self) return;
        const engine::RefPtr<BlueConnet> keep(self);
        self->awaitingBattery_ = false;
        BlueDataManager::getInstance()->finishSet();
        BlueService::getInstance()->disconnect();
        self->finish();
    });
}

// Several endings can arrive for one connection, such as an answer followed by a lost link.
// ending_ is set before any other work so that a nested or later call returns at once.
void BlueConnet::finish() {
    if (ending_) return;
    ending_ = true;
    request_ = Request();
    awaitingBattery_ = false;
    BlueDataManager* queue = BlueDataManager::getInstance();
    queue->getMainSN();
    queue->setCheckBle(true);
    stopAllActions();

    CommonManager* common = CommonManager::getInstance();
    const std::vector<DeviceInfo> modules = common->getDeviceList();
    // An id of 255 or more in either colour field counts as unread. The chain below shows at most
    // one dialog, and this case comes first: a module with an unread colour gets the module update
    // offer even when a controller update is also due.
    const bool unknownColour = std::any_of(modules.begin(), modules.end(), [](const DeviceInfo& module) {
        return module.colorId > 254 || module.colorId2 > 254;
    });
    if (unknownColour) {
        record(1);
        dialog("Continue update", offerUpdate(FIRMWARE_MODULE), "upgrade");
    } else if (modules.empty()) {
        record(3);
        dialog("Please check battery3", nullptr);
    } else if (common->checkFirmwareUpdate(FIRMWARE_CONTROLLER)) {
        record(2);
        dialog("ble_upgrade_toast", offerUpdate(FIRMWARE_CONTROLLER), "upgrade");
    } else {
        record(1);
        if (common->checkFirmwareUpdate(FIRMWARE_MODULE)) {
            dialog("ble_upgrade_toast", offerUpdate(FIRMWARE_MODULE), "upgrade");
        }
    }
    record(0);

    if (finished_) {
        // The host removes itself, and this screen with it.
        const std::function<void()> finished = finished_;
        finished();
    } else {
        removeFromParent();
    }
}
