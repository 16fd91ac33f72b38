/*
 * Follows the firmware update screen while it is on the running scene and reports its transfer as
 * one progress line. The state moves in poll: a different screen restarts the watch, the first
 * poll that finds the screen transferring starts the clock, and Done or Failed after that ends
 * both. fold and foldEvent claim calls and events only while watching_ is set, and the writes that
 * fold counts go into the next figures poll sends.
 */
#include "host/FirmwareWatch.h"

#include <cstdio>

#include "android/JavaCall.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/EventLog.h"
#include "host/ProgressLine.h"
#include "settings/FirmwareUpdate.h"

namespace host {

namespace {

const char* const kWork = "firmwareUpdate";

bool isRobotWrite(const android::JavaCall& call) {
    const std::string& path = call.classPath;
    const std::string tail = "BluetoothUtils";
    // Matches the end of the path, so the package does not matter. The 17 below is the length of
    // the method name, so longer names with that start count too.
    const bool bluetooth = path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    return bluetooth && call.method.compare(0, 17, "writeDataToDevice") == 0;
}

}  // namespace

FirmwareWatch::FirmwareWatch(EventLog& log, ProgressLine& progress) : log_(log), progress_(progress) {}

std::string FirmwareWatch::figures(size_t blocks, size_t blockCount, size_t bytes, size_t total, double seconds,
                                   uint64_t writes) {
    // A kB is 1000 bytes here: 564 bytes in 1.5 seconds give 0.38. The first poll of a transfer
    // has 0 seconds and gets a rate of 0.
    const double rate = seconds > 0 ? static_cast<double>(bytes) / 1000.0 / seconds : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu blocks, %zu of %zu bytes taken, %.2f kB/s, %llu writes", blocks,
                  blockCount, bytes, total, rate, static_cast<unsigned long long>(writes));
    return text;
}

bool FirmwareWatch::fold(const android::JavaCall& call) {
    if (!watching_ || !isRobotWrite(call)) return false;
    ++writes_;
    return true;
}

bool FirmwareWatch::foldEvent(const std::string& name) const {
    return watching_ && (name == "sendData" || name == "ReceiveData");
}

void FirmwareWatch::poll(double now) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* shown = scene ? dynamic_cast<FirmwareUpdate*>(scene->getChildByName(FirmwareUpdate::kName)) : nullptr;
    // Resets only when the screen changes, so the counts last as long as one screen shows.
    if (shown != screen_.get()) {
        if (watching_) progress_.drop(kWork);
        screen_ = shown;
        watching_ = shown != nullptr;
        transferring_ = false;
        writes_ = 0;
    }
    FirmwareUpdate* screen = screen_.get();
    if (!watching_ || !screen) return;
    using State = FirmwareUpdate::State;
    const State state = screen->getState();
    if (!transferring_ && state == State::Transferring) {
        transferring_ = true;
        transferStart_ = now;
    }
    if (!transferring_) return;
    const auto& frames = screen->getDataFrames();
    const std::string name = screen->getModule() == FIRMWARE_CONTROLLER ? "controller" : "module 1";
    progress_.figures(kWork, "progress", name, screen->getPercent(),
                      figures(screen->getDataIndex(), frames.count(), screen->getBytesTaken(), frames.imageSize(),
                              now - transferStart_, writes_));
    // The transfer is over once the screen ends either way; its dialog says how.
    if (state == State::Done || state == State::Failed) {
        progress_.drop(kWork);
        transferring_ = false;
        // The same screen may go on showing, but without a change of screen the watch stays off
        // and later writes are no longer folded.
        watching_ = false;
    }
}

}  // namespace host
