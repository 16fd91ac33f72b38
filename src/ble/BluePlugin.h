/*
 * Declares the plugin that replaces the do-nothing defaults of the base with real Bluetooth calls.
 */
#pragma once

#include <string>
#include <vector>

#include "ble/BluePluginBase.h"

// Forwards every radio operation to the Bluetooth bridge functions; only BlueService calls it.
class BluePlugin : public BluePluginBase {
public:
    static BluePlugin* create();
    bool init() override;

    void scan() override;
    void stopScan() override;
    void connect(const std::string& address) override;
    void resumeConnect(const std::string& address) override;
    void disconnect() override;
    void bluetoothClose() override;
    bool isBluetoothEnable() override;
    void enableBluetooth() override;
    bool isCanRead() override;
    bool isCanWrite() override;
    void sendBytes(const std::vector<unsigned char>& frame) override;
    void sendBytes(const unsigned char* bytes, int n) override;

    // These four are not in the base class, so a caller needs a BluePlugin pointer. The base's own
    // location methods are not overridden and keep their defaults.
    bool checkLocationPermission();
    void requestLocationPermission();
    bool isGPSEnable();
    void enableGPS();
};
