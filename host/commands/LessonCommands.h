#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The course lessons' pages, opened as the course screens open them, and their input.
class LessonCommands {
public:
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
