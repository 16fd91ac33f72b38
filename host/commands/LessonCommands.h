#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The course lessons' pages, opened as the course screens open them, and their input.
class LessonCommands {
public:
    static std::vector<CommandSpec> table();
    static std::vector<CommandSpec> dumps();
};

}  // namespace host
