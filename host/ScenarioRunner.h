#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/ScenarioCommand.h"

namespace host {

class HostApp;

// Runs a scenario against a host that is set up: one small handler per command (host/README.md
// describes each). Stops at the first failure, printing "FAIL line N: reason".
//
// A scenario without a launch command is launched before its first command other than set,
// store, echo, server and the robot's configuration (or at its end when it has no other command).
class ScenarioRunner {
public:
    enum Exit { kPassed = 0, kFailed = 1, kBadScenario = 2 };

    explicit ScenarioRunner(HostApp& app);

    // Off: nothing launches unless a launch command says so (tests on a scene of their own).
    void setLaunchesByItself(bool on) { launchesByItself_ = on; }

    int run(const std::vector<ScenarioCommand>& commands);
    // Parses first; errors are printed as "ERROR line N: reason" and nothing runs.
    int runText(const std::string& text);
    int runFile(const std::string& path);

private:
    using Handler = bool (ScenarioRunner::*)(const ScenarioCommand& command, std::string& failure);

    static const std::map<std::string, Handler>& handlers();
    static const std::map<std::string, Handler>& expectations();
    static const std::map<std::string, Handler>& dumps();
    static bool runsBeforeLaunch(const ScenarioCommand& command);

    bool ensureLaunched();

    bool doWait(const ScenarioCommand& command, std::string& failure);
    bool doFrames(const ScenarioCommand& command, std::string& failure);
    bool doTap(const ScenarioCommand& command, std::string& failure);
    bool doTouch(const ScenarioCommand& command, std::string& failure);
    bool doBack(const ScenarioCommand& command, std::string& failure);
    bool doTilt(const ScenarioCommand& command, std::string& failure);
    bool doSet(const ScenarioCommand& command, std::string& failure);
    bool doStore(const ScenarioCommand& command, std::string& failure);
    bool doLaunch(const ScenarioCommand& command, std::string& failure);
    bool doBackground(const ScenarioCommand& command, std::string& failure);
    bool doForeground(const ScenarioCommand& command, std::string& failure);
    bool doAnswer(const ScenarioCommand& command, std::string& failure);
    bool doApp(const ScenarioCommand& command, std::string& failure);
    bool doRobot(const ScenarioCommand& command, std::string& failure);
    bool doProgram(const ScenarioCommand& command, std::string& failure);
    bool doServer(const ScenarioCommand& command, std::string& failure);
    bool doEcho(const ScenarioCommand& command, std::string& failure);
    bool doShot(const ScenarioCommand& command, std::string& failure);
    bool doExpect(const ScenarioCommand& command, std::string& failure);
    bool doDump(const ScenarioCommand& command, std::string& failure);

    bool expectScene(const ScenarioCommand& command, std::string& failure);
    bool expectNode(const ScenarioCommand& command, std::string& failure);
    bool expectNoNode(const ScenarioCommand& command, std::string& failure);
    bool expectText(const ScenarioCommand& command, std::string& failure);
    bool expectStore(const ScenarioCommand& command, std::string& failure);
    bool expectNoStore(const ScenarioCommand& command, std::string& failure);
    bool expectFile(const ScenarioCommand& command, std::string& failure);
    bool expectNoFile(const ScenarioCommand& command, std::string& failure);
    bool expectEvent(const ScenarioCommand& command, std::string& failure);
    bool expectNoEvent(const ScenarioCommand& command, std::string& failure);
    bool expectCall(const ScenarioCommand& command, std::string& failure);
    bool expectNoCall(const ScenarioCommand& command, std::string& failure);
    bool expectDialog(const ScenarioCommand& command, std::string& failure);
    bool expectNoDialog(const ScenarioCommand& command, std::string& failure);
    bool expectAnalytics(const ScenarioCommand& command, std::string& failure);
    bool expectSound(const ScenarioCommand& command, std::string& failure);
    bool expectRequest(const ScenarioCommand& command, std::string& failure);
    bool expectNoRequest(const ScenarioCommand& command, std::string& failure);
    bool expectFrame(const ScenarioCommand& command, std::string& failure);
    bool expectSpeed(const ScenarioCommand& command, std::string& failure);
    bool expectProgram(const ScenarioCommand& command, std::string& failure);
    // What the connection screen does once the link is up: per module of the controller, the
    // query, the numbering and the colour, each answered before the next goes out.
    bool listModules(std::string& failure);
    // Frames until the robot's reply of that key reached the app; its bytes, empty after 2 s.
    std::vector<unsigned char> awaitReply(int key);
    // Requests the local server got on that route; false when no server runs.
    bool serverRequests(const std::string& route, size_t& count, std::string& failure) const;

    bool dumpTree(const ScenarioCommand& command, std::string& failure);
    bool dumpStore(const ScenarioCommand& command, std::string& failure);
    bool dumpEvents(const ScenarioCommand& command, std::string& failure);
    bool dumpCalls(const ScenarioCommand& command, std::string& failure);
    bool dumpDialogs(const ScenarioCommand& command, std::string& failure);
    bool dumpFrames(const ScenarioCommand& command, std::string& failure);
    bool dumpRequests(const ScenarioCommand& command, std::string& failure);

    // Resolves a path under the writable folder; false for an absolute path or one that leaves it.
    bool writablePathOf(const std::string& path, std::string& full, std::string& failure) const;
    // The same under any folder (ending in "/"), named in the failure.
    static bool pathInside(const std::string& folder, const std::string& what, const std::string& path,
                           std::string& full, std::string& failure);
    size_t callCount(const std::string& method, std::string& failure) const;

    HostApp& app_;
    bool launchesByItself_ = true;
    bool autoLaunch_ = false;
};

}  // namespace host
