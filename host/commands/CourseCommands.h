#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The course browser's commands, in the families they belong to: the menu opened as the wheel
// opens it; tiles, handbook entries and gallery pages touched; tiles checked; tiles, galleries and
// the file lookups dumped; the local server's generated catalogue and packages.
class CourseCommands {
public:
    static std::vector<CommandSpec> app();
    static std::vector<CommandSpec> screens();
    static std::vector<CommandSpec> server();
    static std::vector<CommandSpec> checks();
    static std::vector<CommandSpec> dumps();
};

}  // namespace host
