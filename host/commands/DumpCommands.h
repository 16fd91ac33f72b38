#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// Output on request: the scene's nodes, the store, the records so far, and notes.
class DumpCommands {
public:
    static std::vector<CommandSpec> table();
};

}  // namespace host
