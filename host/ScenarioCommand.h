#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

struct CommandDef;

// One line of a scenario: the command word and its arguments. For commands with kinds ("expect
// scene", "server fault all") the first argument is the kind. A trailing free text (a value, a
// text to compare) is one argument, taken from the rest of the line.
struct ScenarioCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    // The command table's entry the line matched.
    const CommandDef* def = nullptr;
    // The check a command waits for (until), parsed as an expect line.
    std::shared_ptr<const ScenarioCommand> check;
};

}  // namespace host
