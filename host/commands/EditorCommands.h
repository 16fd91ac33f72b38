#pragma once

#include <vector>

#include "host/CommandDef.h"

namespace host {

// The block parameters and their editors on the programming screen: a press on a block's
// parameter button, taps and typing in an editor's rows, writing the canvas program to a file, the
// check of a stored parameter and the dumps of the parameters and the program. The editors tell
// "editor" and "param" lines (EditorWatch).
class EditorCommands {
public:
    static std::vector<CommandDef> app();
    static std::vector<CommandDef> table();
    static std::vector<CommandDef> checks();
    static std::vector<CommandDef> dumps();
};

}  // namespace host
