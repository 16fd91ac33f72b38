#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The share card, its older editor and works list, the photo the platform hands over, and the
// checks of what they show and share.
class ShareCommands {
public:
    static std::vector<CommandSpec> table();
    static std::vector<CommandSpec> checks();
};

}  // namespace host
