/*
 * Turns the command line into HostApp options and a scenario path, sets the app up, runs that one
 * scenario and returns its result as the exit code. Arguments are read from left to right, and
 * --help or --write-command-docs ends the process as soon as it is reached, so arguments after it
 * are not looked at. Bad arguments, a missing scenario and a failed setUp() share the code
 * kBadScenario.
 */
#include <unistd.h>

#include <iostream>
#include <string>

#include "host/CommandReference.h"
#include "host/HostApp.h"
#include "host/ScenarioRunner.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: host --scenario FILE [--writable DIR] [--shots DIR] [--realtime] [--resources DIR] "
           "[--no-server] [--no-robot] [--quiet]\n"
           "       host --write-command-docs\n"
           "exit: 0 the scenario finished, 1 an expectation or command failed, 2 bad arguments, a bad\n"
           "scenario or a host that could not start\n";
}

}  // namespace

int main(int argc, char** argv) {
    host::HostApp::Options options = host::HostApp::defaultOptions();
    // isatty() gives 0 for a pipe or a file, so redirected output turns this off.
    options.terminal = isatty(STDOUT_FILENO) == 1;
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Holds when another argument follows. With --shots as the last one it is false, so no
        // branch matches and the argument is reported as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--scenario" && hasValue) {
            // Stepping i past the value keeps the loop from reading it as an option.
            scenario = argv[++i];
        } else if (arg == "--writable" && hasValue) {
            options.writableDir = argv[++i];
        } else if (arg == "--shots" && hasValue) {
            options.shotsDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resourceRoot = argv[++i];
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--no-server") {
            options.startServer = false;
        } else if (arg == "--no-robot") {
            options.plugRobot = false;
        } else if (arg == "--quiet") {
            options.quietLog = true;
        } else if (arg == "--write-command-docs") {
            std::string error;
            if (!host::CommandReference::write(ORRIN_SOURCE_DIR, error)) {
                std::cerr << "host: " << error << "\n";
                return host::ScenarioRunner::kBadScenario;
            }
            std::cout << "host: wrote " << host::CommandReference::kReadme << " and " << host::CommandReference::kSeeds
                      << "\n";
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else {
            std::cerr << "host: unknown or incomplete argument " << arg << "\n";
            usage(std::cerr);
            return host::ScenarioRunner::kBadScenario;
        }
    }
    if (scenario.empty()) {
        usage(std::cerr);
        return host::ScenarioRunner::kBadScenario;
    }

    host::HostApp app(options, std::cout);
    // The failure code stands unless setUp() succeeds and the runner replaces it.
    int exit = host::ScenarioRunner::kBadScenario;
    if (app.setUp()) exit = host::ScenarioRunner(app).runFile(scenario);
    // A quiet run shows the engine's last words only when something went wrong.
    if (exit != host::ScenarioRunner::kPassed && options.quietLog) {
        std::cerr << "--- the engine log's last lines\n";
        for (const std::string& line : app.engineLog()) std::cerr << line << "\n";
        std::cerr << "---\n";
    }
    return exit;
}
