/*
 * Turns the Java Bluetooth callbacks into link state and custom events, and passes the app's
 * requests down to the plugin if there is one. A link becomes usable in steps: deviceConnected
 * raises the link flag, codes 1 and 2 raise the read and write flags, and code 0 raises
 * "dataInterWork". Received arrays go through receiveArray and bytesReceived to BlueDataManager.
 * Outgoing frames are checked against the link, written, then announced as "sendData".
 */
#include "ble/BlueService.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "android/NativeCallbacks.h"
#include "ble/BlueCommon.h"
#include "ble/BlueDataManager.h"
#include "ble/BluePlugin.h"
#include "core/CommonManager.h"
#include "core/KelTool.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/LogSink.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "ui/DialogFactory.h"

namespace {

// Event data is a bare pointer without a length, into a buffer the caller owns. The callers here
// pass locals or written_, so a listener must copy what it wants to keep.
void dispatch(const char* name, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

// The Java array reaches the service as a heap copy with one 0 byte behind the data, freed after.
void receiveArray(const std::vector<uint8_t>& bytes) {
    // An empty or one-byte array stops here. Five bytes become a six-byte block ending in 0, while
    // the service is still told 5.
    if (bytes.size() < 2) {
        engine::log("bytesReceived: %zu bytes ignored", bytes.size());
        return;
    }
    auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!copy) return;
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = 0;
    BlueService::getInstance()->bytesReceived(copy, static_cast<int>(bytes.size()));
    // The block ends here, so nothing reached through bytesReceived may hold on to the pointer.
    std::free(copy);
}

}  // namespace

BlueService* BlueService::getInstance() {
    static BlueService* instance = [] {
        auto* service = new BlueService();
        service->plugin = BluePlugin::create();
        // The service holds the plugin in a raw pointer, so it takes a reference of its own. The
        // callbacks installed next only store calls to getInstance; calling it at this point would
        // re-enter the initialisation of the static.
        if (service->plugin) service->plugin->retain();
        installNativeMethods();
        return service;
    }();
    return instance;
}

void BlueService::installNativeMethods() {
    auto& slots = android::NativeCallbacks::getInstance()->bluetoothUtils;
    slots.foundedDeviceChanged = [](const std::string& text) { BlueService::getInstance()->foundedDeviceChanged(text); };
    slots.deviceConnected = [](const std::string& name, const std::string& address) {
        BlueService::getInstance()->deviceConnected(name, address);
    };
    slots.bytesReceived = receiveArray;
    slots.didDiscoverCharacteristicsForService = [](int code) {
        BlueService::getInstance()->didDiscoverCharacteristicsForService(code);
    };
    slots.deviceDisconnected = [] { BlueService::getInstance()->deviceDisconnected(); };
    slots.shakeHandle = [] { engine::log("BluetoothUtils shakeHandle"); };
    slots.deviceBluetoothState = [] { engine::log("BluetoothUtils deviceBluetoothState"); };
    slots.getRecivedState = [] { return 0; };
}

bool BlueService::init() { return true; }

void BlueService::scan() {
    if (plugin) plugin->scan();
}

void BlueService::stopScan() {
    if (plugin) plugin->stopScan();
}

void BlueService::connect(const std::string& address) {
    if (plugin) plugin->connect(address);
}

bool BlueService::isBluetoothEnable() { return plugin && plugin->isBluetoothEnable(); }

void BlueService::enableBluetooth() {
    if (plugin) plugin->enableBluetooth();
}

bool BlueService::checkLocationPermission() { return plugin && plugin->checkLocationPermission(); }

void BlueService::requestLocationPermission() {
    if (plugin) plugin->requestLocationPermission();
}

bool BlueService::isGPSEnable() { return plugin && plugin->isGPSEnable(); }

void BlueService::enableGPS() {
    if (plugin) plugin->enableGPS();
}

void BlueService::disconnect() {
    // A repeated call finds the flag down and does nothing, so the modules are cleared and the
    // status set to 107 once per link.
    if (!isConnected) return;
    if (plugin) plugin->disconnect();
    CommonManager::getInstance()->clearDevice();
    isConnected = false;
    curStatusOfBluetooth = BLUETOOTH_STATUS_DISCONNECTED;
}

void BlueService::sendBytes(const std::vector<unsigned char>& frame) {
    // Stricter than the pointer form below: a frame sent after deviceConnected but before codes 1
    // and 2 brings up the prompt instead of being written.
    if (!getIsConnected()) {
        showNotConnected();
        return;
    }
    if (plugin) plugin->sendBytes(frame);
    // Listeners get a writable pointer, so they are given a copy and the caller's const frame
    // stays as it was.
    std::vector<unsigned char> written(frame);
    dispatch("sendData", written.data());
}

void BlueService::sendBytes(const unsigned char* bytes, int n) {
    if (!isConnected) {
        showNotConnected();
        return;
    }
    // A null pointer or an n of 0 or less makes an empty copy. The plugin then gets the caller's
    // own pointer and n unchanged.
    const size_t count = bytes && n > 0 ? static_cast<size_t>(n) : 0;
    // Copied before anything runs: what the write sets off may change the caller's buffer. A write
    // from a listener of "sendData" takes a buffer of its own.
    const bool nestedWrite = writing_;
    std::vector<unsigned char> own;
    std::vector<unsigned char>& written = nestedWrite ? own : written_;
    written.assign(bytes, bytes + count);
    writing_ = true;
    const unsigned char* from = count > 0 ? written.data() : bytes;
    if (engine::LogSink::getInstance()->wanted())
        engine::log("send printByteArray str=%s", KelTool::hexText(from, count, " ").c_str());
    if (plugin) plugin->sendBytes(from, n);
    dispatch("sendData", written.data());
    // Puts back the outer value, not plain false. If a listener of write A makes write B, the flag
    // is still true after B, so a further write C from A's listeners also keeps off written_,
    // which A's event points into.
    writing_ = nestedWrite;
}

void BlueService::showNotConnected() {
    CommonManager* common = CommonManager::getInstance();
    if (isBluetoothEnable()) {
        showDialog(common->getStringByName("toast"), "未连接主控，请先连接",
                   [](int button) {
                       if (button != 1) return;
                       // The scene is looked up when OK is pressed, because another one may be
                       // running by then than when the dialog opened.
                       engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                       BlueCommon* host = BlueCommon::create(BLUE_TYPE_SCAN);
                       if (scene && host) scene->addChild(host, 1);
                   },
                   false, "dialog");
    } else {
        showDialog(common->getStringByName("toast"), "蓝牙未开启，请先开启",
                   [](int button) {
                       if (button == 1) BlueService::getInstance()->enableBluetooth();
                   },
                   false, "dialog");
    }
}

void BlueService::foundedDeviceChanged(const std::string& text) {
    std::string characters(text);
    dispatch("blueNameEvent", characters.data());
}

void BlueService::deviceConnected(const std::string& name, const std::string& address) {
    isConnected = true;
    dispatch("deviceConnected");
}

void BlueService::didDiscoverCharacteristicsForService(int code) {
    switch (code) {
        case 1: setCanRead(true); break;
        case 2: setCanWrite(true); break;
        case 0: dispatch("dataInterWork"); break;
        case -1:
        case -2:
            // Both flags go down whatever the link state, while disconnect acts only if the link
            // flag is still up.
            setCanRead(false);
            setCanWrite(false);
            disconnect();
            break;
        default: break;
    }
}

void BlueService::bytesReceived(unsigned char* frame, int size) {
    if (!frame || size <= 0) return;
    // Limits the log line only: the smallest of size, the third byte and 20. With size 12 and a
    // third byte of 8, 8 bytes are printed, but replyDataCheck still gets all 12. With size 2 the
    // third byte is not read.
    const int shown = std::min({size, size > 2 ? static_cast<int>(frame[2]) : size, 20});
    if (engine::LogSink::getInstance()->wanted())
        engine::log("retrun printByteArray str=%s", KelTool::hexText(frame, static_cast<size_t>(shown), " ").c_str());
    BlueDataManager::getInstance()->replyDataCheck(frame, size);
}

void BlueService::deviceDisconnected() {
    // The flags go down before the event, so a listener that asks the service already finds the
    // link lost. The modules are cleared after the event, so listeners can still look them up.
    isConnected = false;
    canWrite = false;
    canRead = false;
    BlueDataManager::getInstance()->stopCheckBlueOff();
    dispatch("deviceDisconnected");
    CommonManager::getInstance()->clearDevice();
    textList.clear();
    // The quiet state is used up by one lost link: this one shows no dialog, the next one does
    // unless the state is set again.
    if (curDisconnectState == DISCONNECT_STATE_QUIET) {
        curDisconnectState = DISCONNECT_STATE_NORMAL;
        return;
    }
    CommonManager* common = CommonManager::getInstance();
    showDialog(common->getStringByName("toast"), common->getStringByName("ble_connect_dis"), nullptr, true, "dialog");
}

void BlueService::showDialog(const std::string& title, const std::string& text, DialogCallback callback, bool onlyOk,
                             const std::string& name) {
    if (dialogHandler_) {
        // A copy: the handler may replace itself.
        const DialogHandler handler = dialogHandler_;
        handler(title, text, std::move(callback), onlyOk, name);
        return;
    }
    DialogFactory::getInstance()->showDialog(title, text, std::move(callback), nullptr, onlyOk, name, "OK", "Cancel");
}
