#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The phone and the app: launch, background, settings, the store, the app's own entries and its
// block programs.
class AppCommands {
public:
    static std::vector<CommandDef> table();
};

}  // namespace host
