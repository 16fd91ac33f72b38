#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace android {

class BleRadioListener;

// The radio behind the BluetoothUtils stand-in (the simulated controller plugs in here). It
// reports through the listener BluetoothUtils sets; null detaches.
class BleRadio {
public:
    virtual ~BleRadio() = default;

    virtual void setListener(BleRadioListener* listener) = 0;
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    // Starts connecting; the outcome comes through onConnected or onDisconnected.
    virtual bool connect(const std::string& address) = 0;
    virtual void disconnect() = 0;
    // One write to the controller's write characteristic.
    virtual void write(const std::vector<uint8_t>& bytes) = 0;
};

}  // namespace android
