#pragma once

#include <string>
#include <vector>

#include "host/CommandDef.h"

namespace host {

// Every command of the scenario language, family by family: what each family file under
// host/commands/ contributes. A new command is one entry (and its handler) in one family file.
class CommandTable {
public:
    static const CommandTable& instance();

    const std::vector<CommandDef>& entries() const { return entries_; }
    static const std::vector<CommandFamily>& families();
    // "robot", "server", "app", "screens and input", "pop-ups and widgets", "checks", "dumps".
    static const char* familyName(CommandFamily family);

    // The entry whose words begin `words`, the one with the most words; null when none does.
    const CommandDef* match(const std::vector<std::string>& words) const;
    // True when some entry begins with this command word.
    bool isCommand(const std::string& name) const;
    // The words that follow `name` in its entries with kinds, each once, in table order:
    // "connect, drop, module, ...".
    std::string kindsOf(const std::string& name) const;
    // How a line of that command is written: "robot module TYPE COLOUR [COLOUR2] [VERSION]".
    static std::string usage(const CommandDef& def);

private:
    CommandTable();

    std::vector<CommandDef> entries_;
    // The words of each entry, split once.
    std::vector<std::vector<std::string>> words_;
};

}  // namespace host
