#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The expect checks: what is shown, stored, called, sent and received. A check changes nothing,
// so `until` can run one frame after frame.
class CheckCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
