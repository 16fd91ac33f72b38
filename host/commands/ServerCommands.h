#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The local app server: replies and faults the scenario sets.
class ServerCommands {
public:
    static std::vector<CommandSpec> table();
};

}  // namespace host
