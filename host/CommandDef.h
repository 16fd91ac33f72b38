#pragma once

#include <string>
#include <vector>

namespace host {

class HostApp;
struct ScenarioCommand;

// The families of the scenario language, each kept in its own file under host/commands/.
enum class CommandFamily { Robot, Server, App, Screens, Widgets, Settings, Checks, Dumps };

// One command of the scenario language: its words, what it takes, when it may run, how it runs
// and what it does. The parser checks lines against it, the runner calls its handler, and the
// README's command tables and the parser's fuzz seeds are made from it (CommandReference).
struct CommandDef {
    // False with `failure` set stops the scenario ("FAIL line N: failure").
    using Handler = bool (*)(HostApp& app, const ScenarioCommand& command, std::string& failure);
    // Setup commands configure the phone and its peers: a scenario without a launch command runs
    // them before the launch the host makes by itself. Every other command needs the launched app.
    enum class Phase { Setup, App };

    // The command and its kind: "tap", "robot fault", "server fault all".
    const char* words;
    // What follows, word by word, as "LABEL:KIND" (ScenarioParser lists the kinds); a leading "?"
    // marks a last word that may be left out.
    std::vector<const char*> params;
    Phase phase;
    Handler run;
    // Arguments that parse, for the fuzz seeds and the table's own test: "17091 3".
    const char* example;
    // What it does, for the README (markdown, one table cell).
    const char* effect;
    // Set by the command table.
    CommandFamily family = CommandFamily::App;
};

}  // namespace host
