#pragma once

#include <vector>

#include "host/CommandSpec.h"

namespace host {

// The block parameters and their editors on the programming screen: a press on a block's
// parameter button, taps and typing in an editor's rows, writing the canvas program to a file, the
// check of a stored parameter and the dumps of the parameters and the program. The editors tell
// "editor" and "param" lines (EditorWatch).
class EditorCommands {
public:
    static std::vector<CommandSpec> app();
    static std::vector<CommandSpec> table();
    static std::vector<CommandSpec> checks();
    static std::vector<CommandSpec> dumps();
};

}  // namespace host
