#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// Output on request: the scene's nodes, the store, the records so far, and notes.
class DumpCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
