#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/DialogRecorder.h"
#include "host/EventLog.h"
#include "sim/SimReceived.h"

namespace android {
class SimRadio;
}
namespace sim {
class AppServer;
}

namespace host {

// The phone around the app: resource root and a writable folder of its own, the platform's
// start-up hook and launch, the frame loop at 60 fps on a virtual clock (or in real time), the
// local app server with the API bases pointed at it, and the simulated robot behind the Java
// layer's Bluetooth. What happens is written to the event log, requests to the server among it.
class HostApp {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // On the virtual clock the phone's wall clock (what signed requests carry) reads this plus
    // the clock's whole seconds, so that runs are alike.
    static constexpr long kWallClockStart = 1700000000;

    struct Options {
        // Empty: a fresh temporary folder, removed again when the host ends.
        std::string writableDir;
        std::string resourceRoot;
        // The local server's data folder; the server is started only with startServer.
        std::string serverDataDir;
        bool startServer = true;
        bool plugRobot = true;
        bool realtime = false;
        // Where shots are written (made when missing).
        std::string shotsDir = ".";
    };

    // The repository's own folders.
    static Options defaultOptions();

    HostApp(Options options, std::ostream& out);
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Folders, server, robot, start-up hook, observers. False (with the reason printed) when the
    // writable folder cannot be made or the server cannot start.
    bool setUp();

    // The platform creates the activity: start-up hook, surface, launch callback.
    bool launch();
    bool isLaunched() const { return launched_; }
    void enterBackground();
    void enterForeground();

    // One frame of 1/60 s (the director skips it while the app is in the background), then the
    // log's poll.
    void stepFrame();
    void stepFrames(uint64_t count);
    // Whole frames until `seconds` have passed (rounded to the nearest frame).
    void advance(double seconds);
    // Clock time in seconds: frames stepped / 60.
    double now() const { return static_cast<double>(frames_) * kFrameSeconds; }
    uint64_t frames() const { return frames_; }

    const std::string& writablePath() const { return writablePath_; }
    const std::string& resourceRoot() const { return options_.resourceRoot; }
    // The shots folder, ending in "/".
    std::string shotsDir() const;
    EventLog& log() { return log_; }
    DialogRecorder& dialogs() { return dialogs_; }
    android::SimRadio* robot() const { return robot_.get(); }
    sim::AppServer* server() const { return server_.get(); }
    std::ostream& out() { return out_; }

    // What the robot received, each frame with the clock time of the frame (or command) that
    // wrote it rather than the controller's own clock. pollRobot() takes in the new ones; the
    // host runs it after every frame, the runner after every command.
    void pollRobot();
    const std::vector<sim::SimReceived>& robotFrames() const { return robotFrames_; }
    // The clock time the host first saw a server request (its sequence number) at; now() for
    // one not seen yet.
    double requestTime(int sequence) const;

private:
    void waitForNetwork();
    // The local server's requests, once answered.
    void pollServer();

    Options options_;
    std::ostream& out_;
    EventLog log_;
    DialogRecorder dialogs_;
    std::string writablePath_;
    bool ownsWritable_ = false;
    std::unique_ptr<sim::AppServer> server_;
    std::shared_ptr<android::SimRadio> robot_;
    bool launched_ = false;
    uint64_t frames_ = 0;
    bool networkSlow_ = false;
    std::set<int> serverSeen_;
    std::map<int, double> requestTimes_;
    std::vector<sim::SimReceived> robotFrames_;
    size_t robotSeen_ = 0;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace host
