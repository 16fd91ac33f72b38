#pragma once

#include "ble/BaseBlueLayer.h"
#include "core/FirmwareModule.h"

// The firmware update of the controller or of its modules, node name "firmwareUpdate". Only its
// creation is here so far: the screen itself is not built yet, so creation always fails.
class FirmwareUpdate : public BaseBlueLayer {
public:
    // Switches the link's keep-alive off (queue emptied) for the update; when the screen cannot be
    // made, switches it back on and returns null. Otherwise the screen without a parent.
    static FirmwareUpdate* create(FirmwareModule module);

    using BaseBlueLayer::init;
    // False: there is no update screen yet.
    virtual bool init(FirmwareModule module);

    FirmwareModule getModule() const { return module_; }

private:
    FirmwareModule module_ = FIRMWARE_MODULE;
};
