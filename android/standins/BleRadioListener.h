#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace android {

// What a BLE radio reports. Calls may come from any thread and even from inside the radio call
// that caused them; the listener (BluetoothUtils) moves them to a later frame.
class BleRadioListener {
public:
    virtual ~BleRadioListener() = default;

    virtual void onDeviceFound(const std::string& name, const std::string& address) = 0;
    // A found-device text as the radio gives it ("name&address", or anything a device sends).
    virtual void onFoundText(const std::string& text) = 0;
    virtual void onConnected(const std::string& name, const std::string& address) = 0;
    // 1 read characteristic ready, 2 write characteristic ready, 0 discovery done, -1/-2 failure.
    virtual void onCharacteristics(int status) = 0;
    virtual void onBytesReceived(const std::vector<uint8_t>& bytes) = 0;
    virtual void onDisconnected() = 0;
};

}  // namespace android
