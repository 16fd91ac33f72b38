#pragma once

#include <cstdint>
#include <string>

#include "core/VersionCode.h"

// One module the controller reported while the link was set up.
struct DeviceInfo {
    std::string sn;           // serial text built from the module-query reply
    int32_t id = -1;          // 1-based in the order modules were added; -1 is the empty record
    int32_t colorId = 0;      // index into the module colour table, 0..13
    int32_t colorId2 = 0;     // second colour byte of the colour reply; 0 once the app sets a colour
    int32_t type = -1;        // module type code; the motor module is 17091
    VersionCode version;
};
