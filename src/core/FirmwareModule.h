#pragma once

#include <cstdint>

// Which hardware a firmware image is for. 2 is accepted by the update screen but never passed.
enum FirmwareModule : int32_t {
    FIRMWARE_MODULE = 1,      // the modules (motors and sensors)
    FIRMWARE_CONTROLLER = 3,  // the main controller
};
