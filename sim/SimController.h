#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimDirect.h"
#include "sim/SimExtension.h"
#include "sim/SimFault.h"
#include "sim/SimModule.h"
#include "sim/SimOutput.h"
#include "sim/SimReceived.h"
#include "sim/SimSpeed.h"

namespace sim {

// The robot's main controller with its modules, seen through its BLE radio. It keeps its own
// clock: write() and connect() only schedule, step(dt) advances the clock and hands out what
// has come due, so nothing ever answers from inside the call that caused it.
class SimFirmware;

class SimController {
public:
    using Sink = std::function<void(const SimOutput&)>;

    enum class LinkState { Down, Connecting, Connected, Ready };

    SimController();

    // Configuration.
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    void setAddress(const std::string& address) { address_ = address; }
    const std::string& address() const { return address_; }
    void setSerial(const std::array<uint8_t, 7>& serial) { serial_ = serial; }
    const std::array<uint8_t, 7>& serial() const { return serial_; }
    void setVersion(const std::array<uint8_t, 4>& version) { version_ = version; }
    const std::array<uint8_t, 4>& version() const { return version_; }
    void setModules(std::vector<SimModule> modules) { modules_ = std::move(modules); }
    void addModule(const SimModule& module) { modules_.push_back(module); }
    std::vector<SimModule>& modules() { return modules_; }
    const std::vector<SimModule>& modules() const { return modules_; }
    // The assigned module with this id, or null.
    const SimModule* moduleById(int id) const;
    // Seconds from a write to its reply (0: the next step).
    void setReplyLatency(double seconds) { replyLatency_ = seconds < 0 ? 0 : seconds; }
    double replyLatency() const { return replyLatency_; }
    // Seconds between the link events of a connection (0: all on the next step, in order).
    void setLinkEventInterval(double seconds) { linkInterval_ = seconds < 0 ? 0 : seconds; }
    // A powered-off or out-of-range controller is not found by a scan.
    void setAdvertising(bool on) { advertising_ = on; }
    SimFault& faults() { return faults_; }
    const SimFault& faults() const { return faults_; }
    // Takes over frames the controller does not know. Every controller starts with the firmware
    // update's (SimFirmware).
    void setExtension(std::unique_ptr<SimExtension> extension) { extension_ = std::move(extension); }
    SimExtension* extension() const { return extension_.get(); }
    // The firmware update's side, unless another extension took its place.
    SimFirmware* firmware() const;

    // Radio side, as the phone's Bluetooth stack sees it.
    // Advertised devices: "<name>&<address>", none while connected or not advertising.
    std::vector<std::string> scan() const;
    // Starts a connection to `address`; false (and nothing happens) for another address or
    // while a link exists. Connected, read ready, write ready, all ready follow on later steps.
    bool connect(const std::string& address);
    // The phone closes the link; Disconnected (kRequested) follows on the next step.
    void disconnect();
    // One write to the write characteristic. False when the link cannot carry it (nothing is
    // recorded then); otherwise it is recorded, decoded and its replies scheduled.
    bool write(const uint8_t* bytes, size_t size);
    // Advances the clock by dt seconds and hands out what has come due, in order: returned,
    // and given to the sink when one is set. Writes made meanwhile are answered on a later step.
    std::vector<SimOutput> step(double dt);
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // Faults acting now.
    // The link drops; Disconnected (kLost) follows on the next step, pending replies are lost.
    void dropLink();
    // An unsolicited notification, delivered as given (no reply faults), `after` seconds on.
    // False (and nothing sent) while the link is down.
    bool inject(const std::vector<uint8_t>& bytes, double after = 0.0);

    // Schedules one reply notification through the faults on every reply; for extensions.
    void reply(const std::vector<uint8_t>& frame);

    // State and records.
    double now() const { return now_; }
    LinkState linkState() const { return link_; }
    bool setupFinished() const { return setupFinished_; }
    int volume() const { return volume_; }
    const std::vector<SimReceived>& received() const { return received_; }
    const std::vector<SimDirect>& directs() const { return directs_; }
    const std::vector<SimSpeed>& speeds() const { return speeds_; }
    // The newest speed received on a channel (0 to 15), kept however long the run; null before
    // the first one (or a channel outside 0 to 15).
    const SimSpeed* latestSpeed(int channel) const;
    int rejectedWrites() const { return rejectedWrites_; }
    void clearRecords();
    // Every write received so far, clears and the limit aside: where a reader's cursor stands
    // when it has seen everything (the newest records are the last of received()).
    uint64_t receivedTotal() const { return receivedTotal_; }
    // 0 (the default) keeps every record; else at least the newest `keep` of each kind are kept
    // and older ones dropped in batches, so a long run holds a bounded record.
    void setRecordLimit(size_t keep) { recordLimit_ = keep; }

private:
    struct Pending {
        double due;
        uint64_t order;
        uint64_t epoch;  // outputs of an earlier link are never handed out
        SimOutput output;
        bool dropsLink = false;  // not handed out: the link drops when it comes due
    };

    void schedule(SimOutput output, double delay, bool dropsLink = false);
    void scheduleLink(SimOutput::Kind kind, int code, double delay);
    void loseLink(int reason);
    void handleFrame(SimReceived& record);
    void carryOut(SimRequest kind, const SimFrame& f);
    void handleSpeed(SimReceived& record);
    // The answer to the request being carried out, through its faults.
    void answer(uint8_t subject, uint8_t group, uint8_t command, const std::vector<uint8_t>& payload = {});
    void replyTo(SimRequest kind, std::vector<uint8_t> frame);
    SimRequestFault* requestFault(SimRequest kind);
    SimModule* findAssigned(int id);
    SimModule* findByIdentity(const uint8_t* identity);
    void recordDirect(SimRequest kind, int id, int value, int value2);
    template <class T>
    void bound(std::vector<T>& records) const;

    std::string name_ = "Orrin-RC01";
    std::string address_ = "C8:FD:19:4A:00:01";
    std::array<uint8_t, 7> serial_{20, 12, 3, 5, 0, 9, 7};
    std::array<uint8_t, 4> version_{0, 2, 0, 0};
    std::vector<SimModule> modules_;
    double replyLatency_ = 0.0;
    double linkInterval_ = 0.05;
    bool advertising_ = true;
    SimFault faults_;
    std::unique_ptr<SimExtension> extension_;
    Sink sink_;

    double now_ = 0.0;
    uint64_t nextOrder_ = 0;
    uint64_t epoch_ = 0;
    LinkState link_ = LinkState::Down;
    bool writable_ = false;
    bool setupFinished_ = false;
    int volume_ = 0;
    std::vector<Pending> pending_;
    // The request being carried out and whether it has been answered yet.
    SimRequest current_ = SimRequest::Unknown;
    bool answered_ = false;
    std::vector<SimReceived> received_;
    std::vector<SimDirect> directs_;
    std::vector<SimSpeed> speeds_;
    std::array<SimSpeed, 16> latestSpeeds_{};
    std::array<bool, 16> hasLatestSpeed_{};
    int rejectedWrites_ = 0;
    uint64_t receivedTotal_ = 0;
    size_t recordLimit_ = 0;
};

}  // namespace sim
