#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The simulated robot controller: its link, its modules, its identity and its faults.
class RobotCommands {
public:
    static std::vector<CommandSpec> table();
};

}  // namespace host
