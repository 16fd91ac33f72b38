/*
 * Walks the commands in order and hands each to the handler of its table entry, keeping the
 * launch, the log and the robot in step around it. A file is read into text, the text is parsed as
 * a whole, and run is reached only when no line was bad. The first failure ends the run, so the
 * closing log line appears only after a full pass.
 */
#include "host/ScenarioRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/CommandDef.h"
#include "host/HostApp.h"
#include "host/PersonalData.h"
#include "host/ScenarioParser.h"

namespace host {

ScenarioRunner::ScenarioRunner(HostApp& app) : app_(app) {}

bool ScenarioRunner::ensureLaunched() {
    if (autoLaunch_ && !app_.isLaunched()) return app_.launch();
    return true;
}

int ScenarioRunner::run(const std::vector<ScenarioCommand>& commands) {
    // Worked out anew for each run: one launch command anywhere in the list, even as the last,
    // turns the automatic launch off.
    autoLaunch_ = launchesByItself_ && std::none_of(commands.begin(), commands.end(),
                                                    [](const ScenarioCommand& c) { return c.name == "launch"; });
    for (const ScenarioCommand& command : commands) {
        std::string failure;
        if (!command.def) {
            failure = "unknown command \"" + command.name + "\"";
        } else if (app_.hasEnded() && command.def->family != CommandFamily::Checks &&
                   command.def->family != CommandFamily::Dumps) {
            failure = command.name + ": the app has ended";
        } else {
            if (command.def->phase != CommandDef::Phase::Setup) ensureLaunched();
            // What happened since the last command is logged before what this one does.
            app_.log().poll();
            const bool ran = command.def->run(app_, command, failure);
            // Called whether the handler succeeded or not, and before the next command asks
            // hasEnded.
            app_.noticeEnd();
            if (ran) {
                // What the command made the app write to the robot carries its time.
                app_.pollRobot();
                // Success leaves the loop body here; whatever gets past this point is a failure
                // and ends the run.
                continue;
            }
        }
        // A reason may quote what the app shows, the user's name among it.
        app_.out() << "FAIL line " << command.line << ": " << PersonalData::mask(failure) << "\n";
        app_.out().flush();
        return kFailed;
    }
    ensureLaunched();
    app_.log().add("host", "scenario finished");
    return kPassed;
}

int ScenarioRunner::runText(const std::string& text) {
    ScenarioParser::Result parsed = ScenarioParser::parse(text);
    if (!parsed.ok()) {
        for (const auto& error : parsed.errors) {
            app_.out() << "ERROR line " << error.line << ": " << error.message << "\n";
        }
        app_.out().flush();
        return kBadScenario;
    }
    return run(parsed.commands);
}

int ScenarioRunner::runFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        app_.out() << "ERROR: the scenario " << path << " is a folder\n";
        return kBadScenario;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file makes this insertion fail on text, not on in, so it passes the test below and
    // runs as a scenario without commands.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        app_.out() << "ERROR: cannot read the scenario " << path << "\n";
        return kBadScenario;
    }
    return runText(text.str());
}

}  // namespace host
