#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/BuildWatch.h"
#include "host/CourseWatch.h"
#include "host/LessonWatch.h"
#include "host/DialogRecorder.h"
#include "host/EditorWatch.h"
#include "host/EventLog.h"
#include "host/FirmwareWatch.h"
#include "host/ProgrammingWatch.h"
#include "host/ProgressLine.h"
#include "host/ShareWatch.h"
#include "host/ShellWatch.h"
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
// layer's Bluetooth. What happens is written to the event log: requests as the server and as the
// app saw them, long work (downloads, unpacking) through the progress line.
//
// On the virtual clock frames run as fast as they can, but while a network transfer is in flight
// they follow the wall clock (a frame of 1/60 s takes as long on the wall at least), so stalls
// and time-outs play out as on a phone. A new transfer is first waited for with the clock held,
// up to kNetworkGrace, so a request the local server answers at once, sent in one frame, is
// answered in the next, run after run, also on a loaded machine. While a course download is
// registered that wait is skipped and frames just follow the wall clock, so its progress unfolds
// as on a phone.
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
        // The output is a terminal: long work shows one live line, rewritten in place.
        bool terminal = false;
        // Engine log lines go to memory (the newest kKeptLogLines) instead of the console.
        bool quietLog = false;
    };
    static constexpr size_t kKeptLogLines = 200;
    static constexpr std::chrono::milliseconds kNetworkGrace{250};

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
    // Nothing once the app has ended itself.
    void stepFrame();
    void stepFrames(uint64_t count);
    // The app ended itself (the director's end, as disagreeing to the privacy terms does): a host
    // line says so, once, and no frame runs after it. The host checks after every frame and
    // command.
    void noticeEnd();
    bool hasEnded() const { return ended_; }
    // Whole frames until `seconds` have passed (rounded to the nearest frame).
    void advance(double seconds);
    // Clock time in seconds: frames stepped / 60.
    double now() const { return static_cast<double>(frames_) * kFrameSeconds; }
    uint64_t frames() const { return frames_; }

    const std::string& writablePath() const { return writablePath_; }
    const std::string& resourceRoot() const { return options_.resourceRoot; }
    const std::string& serverDataDir() const { return options_.serverDataDir; }
    // The shots folder, ending in "/".
    std::string shotsDir() const;
    EventLog& log() { return log_; }
    DialogRecorder& dialogs() { return dialogs_; }
    CourseWatch& courses() { return courses_; }
    android::SimRadio* robot() const { return robot_.get(); }
    sim::AppServer* server() const { return server_.get(); }
    // For output other than log lines (dumps, failures).
    std::ostream& out() { return log_.out(); }
    // The engine log lines kept while the log is quiet, oldest first.
    std::vector<std::string> engineLog() const;

    // What the robot received, each frame with the clock time of the frame (or command) that
    // wrote it rather than the controller's own clock. pollRobot() takes in the new ones (from a
    // cursor into the controller's record); the host runs it after every frame, the runner after
    // every command. The newest kKeptFrames (up to twice as many) are kept for the dump; what the
    // checks ask of the whole run is kept once per distinct write.
    static constexpr size_t kKeptFrames = 2000;
    static constexpr size_t kControllerRecords = 256;
    void pollRobot();
    const std::vector<sim::SimReceived>& robotFrames() const { return robotFrames_; }
    uint64_t robotFramesTotal() const { return robotFramesTotal_; }
    // True when the robot received a write of exactly these bytes so far.
    bool robotReceived(const std::vector<uint8_t>& bytes) const { return robotWrites_.count(bytes) > 0; }
    // Every distinct speed message received so far, (channel, signed value), first seen first.
    const std::vector<std::pair<int, int>>& robotSpeeds() const { return robotSpeeds_; }
    // The clock time the host first saw a server request (its sequence number) at; now() for
    // one not seen yet.
    double requestTime(int sequence) const;

private:
    // On the virtual clock: while transfers are in flight, holds the frame until its wall time.
    void paceNetwork();
    // The local server's requests, once answered.
    void pollServer();
    // What a finished request of the app's is called in the trace: its route on the local server.
    std::string routeOf(const std::string& method, const std::string& url, const std::string& body) const;

    Options options_;
    std::ostream& out_;
    EventLog log_;
    DialogRecorder dialogs_;
    ProgrammingWatch programming_;
    EditorWatch editors_;
    ShellWatch shell_;
    ShareWatch sharing_;
    BuildWatch build_;
    std::string writablePath_;
    bool ownsWritable_ = false;
    std::unique_ptr<sim::AppServer> server_;
    std::shared_ptr<android::SimRadio> robot_;
    bool launched_ = false;
    bool ended_ = false;
    uint64_t frames_ = 0;
    ProgressLine progress_;
    FirmwareWatch firmware_;
    CourseWatch courses_;
    LessonWatch lessons_;
    // While the network is busy: the wall time and the frame its pacing started at.
    bool pacing_ = false;
    // Transfers in flight after the last frame's wait: more means new ones.
    size_t settled_ = 0;
    std::chrono::steady_clock::time_point paceStart_;
    uint64_t paceFrames_ = 0;
    // The server's requests before this index are answered and logged.
    size_t serverPolled_ = 0;
    std::set<int> serverSeen_;
    std::map<int, double> requestTimes_;
    std::vector<sim::SimReceived> robotFrames_;
    uint64_t robotFramesTotal_ = 0;
    // Per controller address: how far its record has been taken in.
    std::map<std::string, uint64_t> robotCursors_;
    std::set<std::vector<uint8_t>> robotWrites_;
    std::vector<std::pair<int, int>> robotSpeeds_;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace host
