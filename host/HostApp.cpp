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
#include "engine/network/TransferWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "net/RequestClock.h"
#include "sim/server/AppServer.h"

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
    : options_(std::move(options)), out_(out), log_(out, [this] { return now(); }), dialogs_(log_) {}

HostApp::~HostApp() {
    dialogs_.detach();
    log_.detach();
    if (!options_.realtime) RequestClock::reset();
    if (robot_) {
        robot_->detachFromFrameLoop();
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(nullptr);
    }
    if (server_) server_->stop();
    if (ownsWritable_) {
        std::error_code ignored;
        std::filesystem::remove_all(writablePath_, ignored);
    }
}

bool HostApp::setUp() {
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
        log_.add("host", "server " + server_->baseUrl());
    }

    if (options_.plugRobot) {
        robot_ = std::make_shared<android::SimRadio>();
        android::JavaLayer::getInstance()->bluetoothUtils().setRadio(robot_);
        robot_->attachToFrameLoop();
        // The Bluetooth service fills its native-method slots when first made; a scenario may bring
        // the link up before the app has used Bluetooth, so it is made here.
        BlueService::getInstance();
        log_.add("host", "robot " + robot_->controller().name() + " " + robot_->controller().address());
    }

    // The app's own dialogs and layers, heard from its dialog factory.
    dialogs_.attach();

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

void HostApp::stepFrame() {
    if (options_.realtime) {
        nextFrame_ += std::chrono::microseconds(16667);
        const auto wall = std::chrono::steady_clock::now();
        // After a pause (a slow command) the clock starts again from now instead of racing.
        if (nextFrame_ < wall) nextFrame_ = wall;
        std::this_thread::sleep_until(nextFrame_);
    }
    ++frames_;
    engine::Director::getInstance()->mainLoop(static_cast<float>(kFrameSeconds));
    if (!options_.realtime) waitForNetwork();
    log_.poll();
    pollServer();
    pollRobot();
}

void HostApp::waitForNetwork() {
    // On the virtual clock the loopback network is instant: what a frame sent is answered by the
    // next frame. A transfer that takes longer (a stalled server) is given up on for this frame,
    // and the host does not wait again until the network has been idle once.
    if (engine::TransferWorker::inFlight() == 0) {
        networkSlow_ = false;
        return;
    }
    if (networkSlow_) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (engine::TransferWorker::inFlight() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            networkSlow_ = true;
            log_.add("note", "the network is slow; frames go on without it");
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void HostApp::pollServer() {
    if (!server_) return;
    // Parallel transfers reach the server in any order, so the requests answered since the last
    // poll are listed by route, which keeps the output the same from run to run.
    std::vector<sim::RecordedRequest> answered;
    for (sim::RecordedRequest& request : server_->requests()) {
        requestTimes_.emplace(request.sequence, now());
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

double HostApp::requestTime(int sequence) const {
    auto it = requestTimes_.find(sequence);
    return it == requestTimes_.end() ? now() : it->second;
}

void HostApp::pollRobot() {
    if (!robot_) return;
    const std::vector<sim::SimReceived>& received = robot_->controller().received();
    // The controller's records were cleared: start over with what it has now.
    if (received.size() < robotSeen_) robotSeen_ = 0;
    for (; robotSeen_ < received.size(); ++robotSeen_) {
        sim::SimReceived frame = received[robotSeen_];
        frame.time = now();
        robotFrames_.push_back(std::move(frame));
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
