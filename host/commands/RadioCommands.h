#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// What the phone's radio hears: the simulated controllers and foreign devices in range, and raw
// found-device texts. Part of the robot family.
class RadioCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
