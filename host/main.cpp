#include <cstring>
#include <iostream>
#include <string>

#include "host/HostApp.h"
#include "host/ScenarioRunner.h"

namespace {

void usage(std::ostream& out) {
    out << "usage: host --scenario FILE [--writable DIR] [--shots DIR] [--realtime] [--resources DIR] "
           "[--no-server] [--no-robot]\n"
           "exit: 0 the scenario finished, 1 an expectation or command failed, 2 bad arguments, a bad\n"
           "scenario or a host that could not start\n";
}

}  // namespace

int main(int argc, char** argv) {
    host::HostApp::Options options = host::HostApp::defaultOptions();
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scenario" && hasValue) {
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
    if (!app.setUp()) return host::ScenarioRunner::kBadScenario;
    host::ScenarioRunner runner(app);
    return runner.runFile(scenario);
}
