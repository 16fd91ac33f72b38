#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/FirmwareModule.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "support/BleRig.h"

namespace android {
class SimRadio;
}
namespace engine {
class Scene;
}
namespace sim {
class AppServer;
class SimController;
class SimFirmware;
}  // namespace sim
class FirmwareUpdate;
class PopMenu;

namespace testsupport {

// The settings screens' and the firmware update's world in one process: the repository's layouts
// and language tables, a running scene, the simulated controller behind the Java layer's Bluetooth
// (reply on the next frame), the local app server (every region's API base) serving firmware
// images under /fw/, and records of the dialogs and analytics values. Frames are 1/64 s.
class FirmwareRig {
public:
    struct Shown {
        std::string title;
        std::string text;
        std::string name;
        bool onlyOk = false;
    };

    FirmwareRig();
    ~FirmwareRig();
    FirmwareRig(const FirmwareRig&) = delete;
    FirmwareRig& operator=(const FirmwareRig&) = delete;

    BleRig& ble() { return ble_; }
    sim::SimController& robot();
    sim::SimFirmware& firmware();
    engine::Scene* scene() const { return scene_; }

    // The controller linked and fully connected, its version (0.2.0.0 unless set) known to the app
    // as the connection flow leaves it; false when the link did not come up within a few seconds.
    bool connect();
    // Module 1 numbered on the controller and listed by the app (version 1.0.0.0).
    void listModule();

    // An image of `size` bytes in the simulated controller's format (its last four bytes the
    // CRC-32 of the rest).
    static std::vector<uint8_t> image(size_t size);
    // Serves `bytes` at /fw/<file> and adds the server's firmware record of `module`.
    void offer(int module, const std::string& version, const std::string& file, const std::vector<uint8_t>& bytes);
    // Adds a firmware record as the server would send it (the address as given).
    void addRecord(int module, const std::string& version, const std::string& file, const std::string& address);
    std::string url(const std::string& file) const;
    sim::AppServer& server() const { return *server_; }
    // Frames until the server has answered `count` requests in all (a few seconds of wall time).
    bool waitForRequests(size_t count);

    // The update screen, added to the running scene and kept alive for the test's looks.
    FirmwareUpdate* open(FirmwareModule module);

    void frames(int n);
    uint64_t frameCount() const { return frames_; }
    // Frames until `done`, at most `limit`; true when it held.
    bool framesUntil(const std::function<bool()>& done, int limit);
    // Frames until `done`, for as long as a few seconds of wall time (downloads); true when it held.
    bool waitUntil(const std::function<bool()>& done);

    // The text of a language-table key, as the app shows it.
    static std::string text(const char* key);
    // The dialog open on the running scene, null when none.
    PopMenu* openDialog() const;
    // Taps OK or Cancel of the open dialog; false when there is none (or no such button).
    bool answer(bool ok);
    // The values of recordCalculateEvent(name, ...) so far, in order.
    std::vector<int> analytics(const std::string& name) const;

    std::vector<Shown> dialogs;

private:
    BleRig ble_;
    std::shared_ptr<android::SimRadio> radio_;
    std::unique_ptr<sim::AppServer> server_;
    engine::Scene* scene_ = nullptr;
    uint64_t frames_ = 0;
    std::vector<engine::RefPtr<engine::Ref>> kept_;
};

}  // namespace testsupport
