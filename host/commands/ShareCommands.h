#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The share card, its older editor and works list, the photo the platform hands over, and the
// checks of what they show and share.
class ShareCommands {
public:
    static std::vector<CommandDef> table();
    // What the share service published to the local server.
    static std::vector<CommandDef> server();
    static std::vector<CommandDef> checks();
};

}  // namespace host
