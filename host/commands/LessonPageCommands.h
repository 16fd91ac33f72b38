#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The course video and animation pages: opened as the course screens open them, the video
// player's own controls, their checks and dumps.
class LessonPageCommands {
public:
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> checks();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
