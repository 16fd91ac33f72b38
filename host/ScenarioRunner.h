#pragma once

#include <string>
#include <vector>

#include "host/ScenarioCommand.h"

namespace host {

class HostApp;

// Runs a scenario against a host that is set up: each command by its handler in the command table
// (CommandTable; host/README.md describes each). Stops at the first failure, printing "FAIL line N:
// reason".
//
// A scenario without a launch command is launched before its first command that is not a setup
// command (set, store, echo, server and the robot's configuration), or at its end when it has no
// other command. Once the app has ended itself only checks and dumps still run.
class ScenarioRunner {
public:
    enum Exit { kPassed = 0, kFailed = 1, kBadScenario = 2 };

    explicit ScenarioRunner(HostApp& app);

    // Off: nothing launches unless a launch command says so (tests on a scene of their own).
    void setLaunchesByItself(bool on) { launchesByItself_ = on; }

    int run(const std::vector<ScenarioCommand>& commands);
    // Parses first; errors are printed as "ERROR line N: reason" and nothing runs.
    int runText(const std::string& text);
    // A path that is a folder or cannot be read is a bad scenario, never an empty one.
    int runFile(const std::string& path);

private:
    bool ensureLaunched();

    HostApp& app_;
    bool launchesByItself_ = true;
    bool autoLaunch_ = false;
};

}  // namespace host
