// Scenario files come from whoever writes them: any bytes must parse into commands or errors.
// Seeds: the corpus folder, with one line per command of the command table (commands.txt).
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/ScenarioParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::ScenarioParser::Result result = host::ScenarioParser::parse(text);
    for (const auto& command : result.commands) {
        // Every command runs through its table entry; a wait for a check carries the check.
        if (command.name.empty() || command.line <= 0 || !command.def) __builtin_trap();
        if (command.name == "until" && (!command.check || !command.check->def)) __builtin_trap();
    }
    for (const auto& error : result.errors) {
        if (error.message.empty() || error.line <= 0) __builtin_trap();
    }
    return 0;
}
