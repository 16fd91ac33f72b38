#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
}

namespace testsupport {

// A headless robot link for tests: a temporary writable folder and resource root with a small
// language table, the Java layer reset with the BluetoothUtils natives pointed at BlueService, a
// record of the robot events and of the dialogs BlueService is asked to show, and a frame clock.
class BleRig {
public:
    static constexpr float kDt = 1.0f / 64;

    struct Event {
        std::string name;
        std::vector<unsigned char> bytes;  // sendData: the frame (or 2 raw bytes); ReceiveData: the frame
        std::string text;                  // blueNameEvent, timeOut
        uint64_t frame = 0;                // frames stepped when it was raised
    };
    struct Dialog {
        std::string title;
        std::string text;
        std::function<void(int)> callback;
        bool onlyOk = false;
        std::string name;
    };

    BleRig();
    ~BleRig();
    BleRig(const BleRig&) = delete;
    BleRig& operator=(const BleRig&) = delete;

    // Steps the director's frame loop n times with dt.
    void frames(int n, float dt = kDt);
    uint64_t frameCount() const { return frames_; }
    // The Java callbacks of a link coming up: connected, read ready, write ready.
    void linkUp();

    std::vector<Event> eventsNamed(const std::string& name) const;
    // Arrays handed to the Java method writeDataToDevice since the last forgetRecords, in order.
    std::vector<std::vector<uint8_t>> writes() const;
    void forgetRecords();

    const std::filesystem::path& folder() const { return folder_; }

    std::vector<Event> events;
    std::vector<Dialog> dialogs;

private:
    std::filesystem::path folder_;
    std::vector<engine::EventListenerCustom*> listeners_;
    uint64_t frames_ = 0;
    size_t writesSeen_ = 0;
};

}  // namespace testsupport
