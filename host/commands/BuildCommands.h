#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The build viewer's camera under the fingers, its checks and its stage dump.
class BuildCommands {
public:
    static std::vector<CommandDef> screens();
    static std::vector<CommandDef> checks();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
