#include "host/HostApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "android/JavaLayer.h"
#include "android/standins/SimRadio.h"
#include "ble/BlueService.h"
#include "core/AndroidAppInit.h"
#include "core/AppSettings.h"
#include "engine/app/Application.h"
#include "engine/base/Director.h"
#include "engine/base/LogSink.h"
#include "engine/base/WorkProgress.h"
#include "engine/network/TransferObserver.h"
#include "engine/network/TransferWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "net/DownLoaderManager.h"
#include "net/RequestClock.h"
#include "sim/server/AppServer.h"
#include "sim/server/FormFields.h"

namespace host {

namespace {

std::string freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrin-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

HostApp::Options HostApp::defaultOptions() {
    Options options;
    options.resourceRoot = ORRIN_SOURCE_DIR;
    options.serverDataDir = std::string(ORRIN_SOURCE_DIR) + "/sim/data/server";
    return options;
}

std::string HostApp::shotsDir() const {
    std::string dir = options_.shotsDir.empty() ? "." : options_.shotsDir;
    return dir.back() == '/' ? dir : dir + "/";
}

HostApp::HostApp(Options options, std::ostream& out)
    : options_(std::move(options)),
      out_(out),
      log_(out, [this] { return now(); }),
      dialogs_(log_),
      programming_(log_),
      editors_(log_),
      shell_(log_),
      sharing_(log_),
      build_(log_),
      progress_(log_),
      firmware_(log_, progress_),
      courses_(log_, progress_),
      lessons_(log_) {
    log_.setTerminal(options_.terminal);
}

HostApp::~HostApp() {
    engine::WorkProgress::getInstance()->setObserver(nullptr);
    engine::TransferObserver::getInstance()->setObserver(nullptr);
    log_.setLive("");
    if (options_.quietLog) engine::LogSink::getInstance()->toConsole();
    dialogs_.detach();
    programming_.detach();
    editors_.detach();
    log_.setPollHook(&firmware_, nullptr);
    courses_.detach();
    lessons_.detach();
    shell_.detach();
    sharing_.detach();
    build_.detach();
    log_.detach();
    if (!options_.realtime) RequestClock::reset();
    if (robot_) {
        robot_->detachFromFrameLoop();
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(nullptr);
    }
    if (server_) {
        server_->stop();
        android::JavaLayer::getInstance()->shareSDKUtils().settings().serviceAddress.clear();
    }
    if (ownsWritable_) {
        std::error_code ignored;
        std::filesystem::remove_all(writablePath_, ignored);
    }
}

bool HostApp::setUp() {
    if (options_.quietLog) engine::LogSink::getInstance()->toMemory(kKeptLogLines);
    if (options_.writableDir.empty()) {
        writablePath_ = freshFolder();
        ownsWritable_ = !writablePath_.empty();
    } else {
        writablePath_ = options_.writableDir;
        std::error_code error;
        std::filesystem::create_directories(writablePath_, error);
    }
    if (writablePath_.empty() || !std::filesystem::is_directory(writablePath_)) {
        out_ << "host: cannot make the writable folder " << options_.writableDir << "\n";
        return false;
    }

    auto* files = engine::FileUtils::getInstance();
    if (!options_.resourceRoot.empty()) files->setResourceRoot(options_.resourceRoot);
    files->setWritablePath(writablePath_);
    writablePath_ = files->getWritablePath();
    engine::UserDefault::getInstance()->reset();
    log_.add("host", "writable " + writablePath_);

    AppSettings* settings = AppSettings::getInstance();
    if (options_.startServer) {
        sim::AppServer::Config config;
        config.signingSuffix = settings->getSigningSuffix();
        config.fieldMarks = settings->getFieldMarks();
        config.dataDir = options_.serverDataDir;
        server_ = std::make_unique<sim::AppServer>(config);
        if (!server_->start()) {
            out_ << "host: the local server cannot start\n";
            server_.reset();
            return false;
        }
        for (int region = 0; region < AppSettings::kApiBaseCount; ++region) {
            settings->setApiBase(region, server_->baseUrl());
        }
        // The platform's share service publishes to it as well.
        android::JavaLayer::getInstance()->shareSDKUtils().settings().serviceAddress = server_->baseUrl();
        log_.add("host", "server " + server_->baseUrl());
    }

    if (options_.plugRobot) {
        robot_ = std::make_shared<android::SimRadio>();
        // The host takes the controller's records as they come (after every frame and command);
        // the controller need not keep them all.
        robot_->range().setRecordLimit(kControllerRecords);
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(robot_);
        robot_->attachToFrameLoop();
        // The Bluetooth service fills its native-method slots when first made; a scenario may bring
        // the link up before the app has used Bluetooth, so it is made here.
        BlueService::getInstance();
        log_.add("host", "robot " + robot_->controller().name() + " " + robot_->controller().address());
    }

    // The app's own dialogs and layers, heard from its dialog factory; the programming screen and
    // its tutorials; the course downloads and screens.
    dialogs_.attach();
    programming_.attach();
    editors_.attach();
    courses_.attach();
    lessons_.attach();
    shell_.attach();
    sharing_.attach();
    build_.attach();

    // The app's side of its requests and its long work.
    engine::TransferObserver::getInstance()->setObserver([this](const engine::TransferOutcome& outcome) {
        log_.add("net", routeOf(outcome.method, outcome.url, outcome.body) + " " + outcome.describe());
    });
    engine::WorkProgress::getInstance()->setObserver([this](const engine::WorkProgress::Report& report) {
        if (courses_.takesWork(report)) return;
        switch (report.phase) {
            case engine::WorkProgress::Phase::Begin:
                progress_.begin(report.id, report.label, report.unit, report.total);
                break;
            case engine::WorkProgress::Phase::Advance:
                progress_.advance(report.id, report.done, report.total);
                break;
            case engine::WorkProgress::Phase::End:
                progress_.end(report.id, report.ok, report.outcome);
                break;
        }
    });

    log_.setPollHook(&firmware_, [this] { firmware_.poll(now()); });
    log_.setCallFold([this](const android::JavaCall& call) { return firmware_.fold(call); });
    log_.setEventFold([this](const std::string& name) { return firmware_.foldEvent(name); });

    if (!options_.realtime) RequestClock::setSource([this] { return kWallClockStart + static_cast<long>(now()); });

    engine::Application::setStartupHook([] { androidAppInit(&android::JavaLayer::getInstance()->env()); });
    log_.attach();
    nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

bool HostApp::launch() {
    log_.add("host", launched_ ? "launch again" : "launch");
    const bool ok = engine::Application::runApplication();
    launched_ = true;
    log_.poll();
    return ok;
}

void HostApp::enterBackground() {
    log_.add("host", "background");
    engine::Application::enterBackground();
    log_.poll();
}

void HostApp::enterForeground() {
    log_.add("host", "foreground");
    engine::Application::enterForeground();
    log_.poll();
}

void HostApp::noticeEnd() {
    if (ended_ || !engine::Director::getInstance()->isEndRequested()) return;
    ended_ = true;
    log_.add("host", "the app ended itself: no more frames");
}

void HostApp::stepFrame() {
    noticeEnd();
    if (ended_) return;
    if (options_.realtime) {
        nextFrame_ += std::chrono::microseconds(16667);
        const auto wall = std::chrono::steady_clock::now();
        // After a pause (a slow command) the clock starts again from now instead of racing.
        if (nextFrame_ < wall) nextFrame_ = wall;
        std::this_thread::sleep_until(nextFrame_);
    }
    ++frames_;
    engine::Director::getInstance()->mainLoop(static_cast<float>(kFrameSeconds));
    if (!options_.realtime) paceNetwork();
    log_.poll();
    pollServer();
    pollRobot();
    noticeEnd();
}

void HostApp::paceNetwork() {
    using Clock = std::chrono::steady_clock;
    size_t busy = engine::TransferWorker::inFlight();
    if (busy == 0) {
        pacing_ = false;
        settled_ = 0;
        return;
    }
    // New transfers: the local server answers at once, so they are waited for a little with the
    // clock held, and a request sent in one frame is answered in the next, run after run. Not
    // while a course download runs: its frames follow the wall clock from the start.
    const bool courseDownload = DownLoaderManager::getInstance()->taskCount() > 0;
    if (busy > settled_ && !courseDownload) {
        const auto deadline = Clock::now() + kNetworkGrace;
        while (engine::TransferWorker::inFlight() > settled_ && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        busy = engine::TransferWorker::inFlight();
    }
    settled_ = busy;
    if (busy == 0) {
        pacing_ = false;
        return;
    }
    // Still busy (a stall, a long download): this frame ends no earlier on the wall than on the
    // clock, counted from when pacing began; what ends before is waited for.
    if (!pacing_) {
        pacing_ = true;
        paceStart_ = Clock::now();
        paceFrames_ = 0;
    }
    ++paceFrames_;
    const auto frameEnd = paceStart_ + std::chrono::microseconds(16667) * paceFrames_;
    while (engine::TransferWorker::inFlight() > 0 && Clock::now() < frameEnd) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    settled_ = engine::TransferWorker::inFlight();
}

std::string HostApp::routeOf(const std::string& method, const std::string& url, const std::string& body) const {
    std::string where = url;
    if (server_) {
        const std::string base = server_->baseUrl();
        if (url.compare(0, base.size(), base) == 0) {
            where = url.substr(base.size() - 1);
            // The API: one address, the action in the form, as the server routes it.
            const sim::FormFields form = sim::FormFields::parse(body);
            if (method == "POST" && form.has("con") && form.has("act")) {
                where = sim::AppServer::routeKey(form.value("con"), form.value("act"));
            }
        }
    }
    return method + " " + where;
}

void HostApp::pollServer() {
    if (!server_) return;
    // Parallel transfers reach the server in any order, so the requests answered since the last
    // poll are listed by route, which keeps the output the same from run to run. Only the requests
    // from the first one still pending on are looked at.
    std::vector<sim::RecordedRequest> answered;
    std::vector<sim::RecordedRequest> recent = server_->requestsFrom(serverPolled_);
    bool pendingSeen = false;
    for (sim::RecordedRequest& request : recent) {
        requestTimes_.emplace(request.sequence, now());
        if (request.status == 0) pendingSeen = true;
        if (!pendingSeen) ++serverPolled_;
        if (request.status != 0 && serverSeen_.insert(request.sequence).second) answered.push_back(std::move(request));
    }
    std::sort(answered.begin(), answered.end(), [](const sim::RecordedRequest& a, const sim::RecordedRequest& b) {
        return a.method + a.route < b.method + b.route;
    });
    for (const sim::RecordedRequest& request : answered) {
        log_.add("request", request.method + " " + request.route + " -> " + std::to_string(request.status) + " " +
                                request.outcome);
    }
}

std::vector<std::string> HostApp::engineLog() const {
    return options_.quietLog ? engine::LogSink::getInstance()->lines() : std::vector<std::string>();
}

double HostApp::requestTime(int sequence) const {
    auto it = requestTimes_.find(sequence);
    return it == requestTimes_.end() ? now() : it->second;
}

void HostApp::pollRobot() {
    if (!robot_) return;
    for (const sim::SimController* controller : robot_->range().controllers()) {
        const std::vector<sim::SimReceived>& received = controller->received();
        // The newest records are the last ones; what a clear took is gone, and a controller put
        // in range again under an address starts its count anew.
        uint64_t& cursor = robotCursors_[controller->address()];
        if (controller->receivedTotal() < cursor) cursor = 0;
        const uint64_t fresh = std::min<uint64_t>(controller->receivedTotal() - cursor, received.size());
        cursor = controller->receivedTotal();
        for (size_t i = received.size() - static_cast<size_t>(fresh); i < received.size(); ++i) {
            sim::SimReceived frame = received[i];
            frame.time = now();
            robotWrites_.insert(frame.bytes);
            if (frame.request == sim::SimRequest::Speed) {
                const std::pair<int, int> speed(frame.speed.channel, frame.speed.value);
                if (std::find(robotSpeeds_.begin(), robotSpeeds_.end(), speed) == robotSpeeds_.end()) {
                    robotSpeeds_.push_back(speed);
                }
            }
            robotFrames_.push_back(std::move(frame));
            ++robotFramesTotal_;
        }
    }
    // Twice the bound before dropping, so each record is moved about once.
    if (robotFrames_.size() > 2 * kKeptFrames) {
        robotFrames_.erase(robotFrames_.begin(), robotFrames_.end() - static_cast<std::ptrdiff_t>(kKeptFrames));
    }
}

void HostApp::stepFrames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) stepFrame();
}

void HostApp::advance(double seconds) {
    if (!(seconds > 0.0)) return;
    stepFrames(static_cast<uint64_t>(std::llround(seconds / kFrameSeconds)));
}

}  // namespace host
