#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The local app server: replies and faults the scenario sets.
class ServerCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
