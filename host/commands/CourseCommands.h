#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The course browser's commands, in the families they belong to: the menu opened as the wheel
// opens it; tiles, handbook entries and gallery pages touched; tiles checked; tiles, galleries and
// the file lookups dumped; the local server's generated catalogue and packages.
class CourseCommands {
public:
    static std::vector<CommandDef> app();
    static std::vector<CommandDef> screens();
    static std::vector<CommandDef> server();
    static std::vector<CommandDef> checks();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
