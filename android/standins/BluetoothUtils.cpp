/*
 * Answers the app's Bluetooth calls from settings and link flags, and passes scans, connections
 * and writes on to an attached radio. Results travel the other way: the radio calls the on...
 * methods, each queues a task through deliver, and that task updates the flags it affects before
 * it calls the native method. A connect call therefore changes no flag by itself. Only the radio_
 * pointer has a mutex, so a radio callback must not touch the flags outside its delivered task.
 */
#include "android/standins/BluetoothUtils.h"

#include "android/NativeMethods.h"

namespace android {

BluetoothUtils::BluetoothUtils() : JavaStandIn("cpp/BluetoothUtils") {}

BluetoothUtils::~BluetoothUtils() {
    // The radio is shared and may outlive this object, so it has to drop its raw listener pointer
    // here.
    if (radio_) radio_->setListener(nullptr);
}

void BluetoothUtils::install(JavaRegistry& r) {
    add(r, "isBluetoothEnable", "()Z", [this](const Args&) { return JavaValue(settings_.bluetoothOn); });
    add(r, "enableBluetooth", "()V", [this](const Args&) {
        if (settings_.grantsRequests) settings_.bluetoothOn = true;
        return JavaValue();
    });
    add(r, "GPSisOPen", "()Z", [this](const Args&) { return JavaValue(settings_.locationOn); });
    add(r, "openGPS", "()V", [this](const Args&) {
        if (settings_.grantsRequests) settings_.locationOn = true;
        return JavaValue();
    });
    add(r, "checkLocationPermission", "()Z", [this](const Args&) { return JavaValue(settings_.permissionGiven); });
    add(r, "requestLocationPermission", "()V", [this](const Args&) {
        if (settings_.grantsRequests) settings_.permissionGiven = true;
        return JavaValue();
    });
    add(r, "scanLeDevice", "(Z)V", [this](const Args& a) {
        scan(a.at(0).asBool());
        return JavaValue();
    });
    add(r, "connect", "(Ljava/lang/String;)Z", [this](const Args& a) { return JavaValue(connect(a.at(0).asString())); });
    add(r, "reConnect", "(Ljava/lang/String;)V", [this](const Args& a) {
        connect(a.at(0).asString());
        return JavaValue();
    });
    add(r, "disconnect", "()V", [this](const Args&) {
        disconnect();
        return JavaValue();
    });
    add(r, "close", "()V", [this](const Args&) {
        // disconnect leaves scanning_ alone, so without this step the flag would stay set after
        // close.
        scan(false);
        disconnect();
        return JavaValue();
    });
    add(r, "writeDataToDevice", "([B)V", [this](const Args& a) {
        const std::vector<uint8_t>& bytes = a.at(0).asBytes();
        // Recorded before the checks, so writes_ also holds arrays that went to no radio, such as
        // one sent while disconnected.
        writes_.push_back(bytes);
        std::shared_ptr<BleRadio> target = radio();
        if (target && connected_ && settings_.bluetoothOn) target->write(bytes);
        return JavaValue();
    });
    add(r, "isCanWrite", "()Z", [this](const Args&) { return JavaValue(connected_ && canWrite_); });
    add(r, "isCanRead", "()Z", [this](const Args&) { return JavaValue(connected_ && canRead_); });
    add(r, "getDeviceInfo", "()Ljava/lang/String;", [this](const Args&) {
        return JavaValue(connected_ ? name_ + "&" + address_ : std::string());
    });
    add(r, "getDiscoverCompleteState", "()Z", [this](const Args&) { return JavaValue(connected_ && discovered_); });
    add(r, "readDataFromDevice", "([B)V", [](const Args&) { return JavaValue(); });
    add(r, "unzip", "(Ljava/lang/String;Ljava/lang/String;)V", [](const Args&) { return JavaValue(); });
}

void BluetoothUtils::restoreDefaults() {
    // setRadio returns early when no radio was attached, so the flags are cleared again below
    // instead of relying on it.
    setRadio(nullptr);
    settings_ = Settings();
    scanning_ = connected_ = canRead_ = canWrite_ = discovered_ = false;
    name_.clear();
    address_.clear();
    writes_.clear();
}

void BluetoothUtils::setRadio(std::shared_ptr<BleRadio> radio) {
    std::shared_ptr<BleRadio> old;
    {
        // The lock covers only the swap. setListener runs outside it, because std::mutex is not
        // recursive and a radio that called back into radio() would deadlock.
        std::lock_guard<std::mutex> lock(radioMutex_);
        old = radio_;
        radio_ = radio;
    }
    if (old == radio) return;
    if (old) old->setListener(nullptr);
    // A link of the old radio is gone with it.
    scanning_ = connected_ = canRead_ = canWrite_ = discovered_ = false;
    if (radio) radio->setListener(this);
}

std::shared_ptr<BleRadio> BluetoothUtils::radio() const {
    std::lock_guard<std::mutex> lock(radioMutex_);
    return radio_;
}

void BluetoothUtils::scan(bool on) {
    std::shared_ptr<BleRadio> target = radio();
    if (on) {
        // An adapter that is off cannot scan.
        if (!settings_.bluetoothOn) return;
        scanning_ = true;
        if (target) target->startScan();
    } else {
        // stopScan goes out only if a scan was on, so repeated stops, or close without a scan, do
        // not reach the radio.
        bool was = scanning_;
        scanning_ = false;
        if (was && target) target->stopScan();
    }
}

bool BluetoothUtils::connect(const std::string& address) {
    std::shared_ptr<BleRadio> target = radio();
    // The result is the radio's answer to the attempt, not a finished link; connected_ waits for
    // onConnected.
    if (!target || !settings_.bluetoothOn || address.empty()) return false;
    return target->connect(address);
}

void BluetoothUtils::disconnect() {
    if (std::shared_ptr<BleRadio> target = radio()) target->disconnect();
}

void BluetoothUtils::onDeviceFound(const std::string& name, const std::string& address) {
    onFoundText(name + "&" + address);
}

void BluetoothUtils::onFoundText(const std::string& text) {
    // scanning_ is tested when the task runs, not when the radio reports, so a stop in between
    // drops the text.
    deliver([this, text] {
        // A report that arrives after the scan stopped is not passed on.
        if (!scanning_) return;
        Java_com_tolvex_orrin_cpp_BluetoothUtils_foundedDeviceChanged(text);
    });
}

void BluetoothUtils::onConnected(const std::string& name, const std::string& address) {
    deliver([this, name, address] {
        connected_ = true;
        // Readiness belongs to one link, so a new connection waits for its own onCharacteristics
        // reports.
        canRead_ = canWrite_ = discovered_ = false;
        name_ = name;
        address_ = address;
        Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceConnected(name, address);
    });
}

void BluetoothUtils::onCharacteristics(int status) {
    deliver([this, status] {
        if (status == 1) canRead_ = true;
        if (status == 2) canWrite_ = true;
        if (status == 0) discovered_ = true;
        // Reports of 1, 2 and 0 in turn set canRead_, canWrite_ and discovered_; a later -1 clears
        // these three but leaves connected_ true.
        if (status < 0) canRead_ = canWrite_ = discovered_ = false;
        Java_com_tolvex_orrin_cpp_BluetoothUtils_didDiscoverCharacteristicsForService(status);
    });
}

void BluetoothUtils::onBytesReceived(const std::vector<uint8_t>& bytes) {
    deliver([bytes] { Java_com_tolvex_orrin_cpp_BluetoothUtils_bytesReceived(bytes); });
}

void BluetoothUtils::onDisconnected() {
    deliver([this] {
        // State is cleared before the native call, so a handler that asks isCanWrite or
        // getDeviceInfo already sees no link.
        connected_ = canRead_ = canWrite_ = discovered_ = false;
        name_.clear();
        address_.clear();
        Java_com_tolvex_orrin_cpp_BluetoothUtils_deviceDisconnected();
    });
}

}  // namespace android
