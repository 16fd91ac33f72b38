#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The simulated robot controller: its link, its modules, its identity and its faults.
class RobotCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
