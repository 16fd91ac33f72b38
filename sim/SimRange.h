#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/SimController.h"
#include "sim/SimOutput.h"

namespace sim {

// One device the phone's radio can hear: one of our controllers, or a foreign device (no
// controller) that refuses connections.
struct SimPeer {
    std::string name;     // a foreign device's advertised name (a controller's is its own)
    std::string address;  // a foreign device's address (a controller's is its own)
    int rssi = -60;       // dBm
    double after = 0.0;   // seconds after a scan starts before it is heard
    std::unique_ptr<SimController> controller;

    const std::string& shownName() const { return controller ? controller->name() : name; }
    const std::string& shownAddress() const { return controller ? controller->address() : address; }
};

// Everything in the radio's range, by address, on one clock. A scan hears each device once, those
// heard on one step strongest first, and nothing below kOutOfRange; texts given as they are (a
// radio's raw report) go out as given. One link at a time: a connection is refused while another
// exists or is being made.
class SimRange {
public:
    static constexpr int kOutOfRange = -100;

    struct Step {
        std::vector<std::string> found;  // "name&address" texts (raw ones as given), in order
        std::vector<SimOutput> outputs;  // link changes and notifications of the linked controller
    };
    struct Report {
        double time = 0.0;
        std::string text;
    };

    SimRange() = default;
    SimRange(const SimRange&) = delete;
    SimRange& operator=(const SimRange&) = delete;

    // Adds a peer, or changes the one of that address (a controller keeps its modules and state).
    SimController& addController(const std::string& name, const std::string& address, int rssi = -50,
                                 double after = 0.0);
    void addDevice(const std::string& name, const std::string& address, int rssi = -60, double after = 0.0);
    // A found text handed out as given on the next step of a scan.
    void report(const std::string& text);
    // Nothing in range any more (the link, if any, is gone with its controller).
    void clear();

    const std::vector<SimPeer>& peers() const { return peers_; }
    SimController* controller(const std::string& address);
    const SimController* controller(const std::string& address) const;
    std::vector<SimController*> controllers();
    // The controller whose link is up or being made, or null.
    SimController* linked();
    const SimController* linked() const;

    void startScan();
    void stopScan() { scanning_ = false; }
    bool isScanning() const { return scanning_; }
    // Refused (false) for a foreign device, an unknown or unheard address, and while a link exists.
    bool connect(const std::string& address);
    void disconnect();
    bool write(const uint8_t* bytes, size_t size);

    // Advances every controller's clock by dt and hands out what came due.
    Step step(double dt);
    double now() const { return now_; }
    // The found texts handed out, with the range clock time: the newest kKeptReports (up to twice
    // as many), and how many older ones are gone.
    static constexpr size_t kKeptReports = 500;
    const std::vector<Report>& reports() const { return reports_; }
    uint64_t reportsDropped() const { return reportsDropped_; }
    // Applied to every controller, also those added later (see SimController::setRecordLimit).
    void setRecordLimit(size_t keep);

private:
    SimPeer* find(const std::string& address);
    const SimPeer* find(const std::string& address) const;
    SimPeer& place(const std::string& address);

    std::vector<SimPeer> peers_;
    std::vector<std::string> raw_;
    std::vector<Report> reports_;
    uint64_t reportsDropped_ = 0;
    std::set<std::string> heard_;
    bool scanning_ = false;
    double scanStart_ = 0.0;
    double now_ = 0.0;
    size_t recordLimit_ = 0;
};

}  // namespace sim
