#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

// The radio operations BlueService needs, with default answers: nothing happens, queries are false.
class BluePluginBase : public engine::Node {
public:
    bool init() override { return engine::Node::init(); }

    virtual void scan() {}
    virtual void stopScan() {}
    virtual void connect(const std::string& address) {}
    virtual void resumeConnect(const std::string& address) {}
    virtual void disconnect() {}
    virtual void bluetoothClose() {}
    virtual bool isBluetoothEnable() { return false; }
    virtual void enableBluetooth() {}
    virtual bool isCanRead() { return false; }
    virtual bool isCanWrite() { return false; }
    // A frame whose length comes from its own bytes (see BluetoothJNI_writeDataToDevice).
    virtual void sendBytes(const std::vector<unsigned char>& frame) {}
    virtual void sendBytes(const unsigned char* bytes, int n) {}
    virtual bool isLocationEnable() { return true; }
    virtual void settingLocationEnable() {}
};
