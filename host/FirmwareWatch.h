#pragma once

#include <cstdint>
#include <string>

#include "engine/base/WeakPtr.h"

class FirmwareUpdate;

namespace android {
struct JavaCall;
}

namespace host {

class EventLog;
class ProgressLine;

// Watches the app's firmware update screen ("firmwareUpdate" on the running scene) and tells how
// its transfer goes through the progress line, kind "progress": percent, blocks and bytes the target
// has taken, the rate since the first data frame, and the writes to the robot, which are folded
// into it instead of being printed one by one while the screen shows.
class FirmwareWatch {
public:
    FirmwareWatch(EventLog& log, ProgressLine& progress);

    // After every frame and command.
    void poll(double now);
    // The call and event folds of the event log: true for a robot write, and for "sendData" and
    // "ReceiveData", while the screen shows.
    bool fold(const android::JavaCall& call);
    bool foldEvent(const std::string& name) const;

    // "3 of 11 blocks, 564 of 2048 bytes taken, 0.36 kB/s, 40 writes".
    static std::string figures(size_t blocks, size_t blockCount, size_t bytes, size_t total, double seconds,
                               uint64_t writes);

private:
    EventLog& log_;
    ProgressLine& progress_;
    engine::WeakPtr<FirmwareUpdate> screen_;
    bool watching_ = false;
    bool transferring_ = false;
    double transferStart_ = 0.0;
    uint64_t writes_ = 0;
};

}  // namespace host
