#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The settings screens, opened as the home scene opens them, the simulated controller's side of
// the firmware update, and the checks and the dump of what an update did: the robot's installed
// versions, the versions the app stored, the update screen's percent, the fields of a request.
class SettingsCommands {
public:
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> checks();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
