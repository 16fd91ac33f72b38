#pragma once

#include <cstdint>

#include "ui/BaseCsbLayer.h"

// How the connection host starts.
enum BlueType : int32_t {
    BLUE_TYPE_SCAN = 1,     // scan list first, then the connect screen
    BLUE_TYPE_CONNECT = 2,  // the connect screen
};

// The full-screen host of the robot-connection flow, named "BlueCommon", built from
// "res/csb/ble/bluetoothCommon.csb" and modal. For now it only carries its mode; the scan and
// connect screens it hosts come later.
class BlueCommon : public BaseCsbLayer {
public:
    static constexpr const char* kLayout = "res/csb/ble/bluetoothCommon.csb";

    // Null when the layout does not load.
    static BlueCommon* create(BlueType type);
    static BlueCommon* create();

    virtual BlueType getBlueType() const { return blueType; }
    virtual void setBlueType(BlueType type) { blueType = type; }

private:
    BlueType blueType = BLUE_TYPE_SCAN;
};
