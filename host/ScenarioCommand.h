#pragma once

#include <string>
#include <vector>

namespace host {

// One line of a scenario: the command word and its arguments. For "expect" and "dump" the first
// argument is the kind ("scene", "tree", ...). A trailing free text (a value, a text to compare)
// is one argument, taken from the rest of the line.
struct ScenarioCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

}  // namespace host
