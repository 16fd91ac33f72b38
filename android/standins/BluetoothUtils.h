#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "android/standins/BleRadio.h"
#include "android/standins/BleRadioListener.h"
#include "android/standins/JavaStandIn.h"

namespace android {

// Desktop BluetoothUtils: adapter, location and permission answers from settings; scanning,
// connecting and writing go to the attached radio. Without a radio a scan finds nothing.
class BluetoothUtils : public JavaStandIn, public BleRadioListener {
public:
    struct Settings {
        bool bluetoothOn = true;
        bool locationOn = true;
        bool permissionGiven = true;
        // Whether the user agrees when enableBluetooth, openGPS or requestLocationPermission asks.
        bool grantsRequests = true;
    };

    BluetoothUtils();
    ~BluetoothUtils() override;

    void install(JavaRegistry& registry) override;
    // Also detaches the radio.
    void restoreDefaults() override;

    Settings& settings() { return settings_; }

    void setRadio(std::shared_ptr<BleRadio> radio);
    std::shared_ptr<BleRadio> radio() const;

    bool isScanning() const { return scanning_; }
    bool isConnected() const { return connected_; }
    const std::string& connectedAddress() const { return address_; }
    // Every array Java was asked to write, in order, whether or not a radio took it.
    const std::vector<std::vector<uint8_t>>& writes() const { return writes_; }

    // Radio reports; each reaches the native methods on the main thread at the next frame.
    void onDeviceFound(const std::string& name, const std::string& address) override;
    void onFoundText(const std::string& text) override;
    void onConnected(const std::string& name, const std::string& address) override;
    void onCharacteristics(int status) override;
    void onBytesReceived(const std::vector<uint8_t>& bytes) override;
    void onDisconnected() override;

private:
    void scan(bool on);
    bool connect(const std::string& address);
    void disconnect();

    Settings settings_;
    mutable std::mutex radioMutex_;
    std::shared_ptr<BleRadio> radio_;
    bool scanning_ = false;
    bool connected_ = false;
    bool canRead_ = false;
    bool canWrite_ = false;
    bool discovered_ = false;
    std::string name_;
    std::string address_;
    std::vector<std::vector<uint8_t>> writes_;
};

}  // namespace android
