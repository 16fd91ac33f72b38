#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The home wheel and the joystick as a finger works them (a drag across the wheel, a tap at its
// centre; a finger on a handle, moved, lifted), and the checks on what they show (the entry on
// top, the handles and their colours). What the shell does is told by ShellWatch's "screen" and
// "wheel" lines.
class ShellCommands {
public:
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> checks();
};

}  // namespace host
