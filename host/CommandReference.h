#pragma once

#include <string>

#include "host/CommandDef.h"

namespace host {

// What is made from the command table for people and for the fuzzer: the command tables of
// host/README.md (between the markers "<!-- commands: FAMILY -->" and "<!-- end of commands: FAMILY
// -->") and the parser's seed file fuzz/corpus/scenario_parser/commands.txt. `host
// --write-command-docs` rewrites both; a test checks they are up to date.
class CommandReference {
public:
    static constexpr const char* kReadme = "host/README.md";
    static constexpr const char* kSeeds = "fuzz/corpus/scenario_parser/commands.txt";

    // One family's table: "| command | effect |" and a row per command.
    static std::string markdown(CommandFamily family);
    // `readme` with every family's table put between its markers; false with `error` naming a
    // family whose markers are missing.
    static bool splice(const std::string& readme, std::string& spliced, std::string& error);
    // One line per command, as its example writes it.
    static std::string seeds();
    // Rewrites both files under the repository `root`; false with `error`.
    static bool write(const std::string& root, std::string& error);
};

}  // namespace host
