/*
 * Keeps the peers in radio range in one list and drives them from one clock. Lookups go by the
 * address a peer currently shows, so the add, connect and controller calls share find(). A scan is
 * a flag and a start time: step() gathers what is newly audible, logs it, then advances every
 * controller and collects its outputs. Writes and disconnects carry no address and go to the one
 * controller whose link is not down.
 */
#include "sim/SimRange.h"

#include <algorithm>

namespace sim {

namespace {

// Times within this of each other count as equal (as the controllers' clocks do).
constexpr double kEpsilon = 1e-9;

}  // namespace

// Null when nothing shows that address. The pointer is into peers_, so adding a peer or clear()
// can invalidate it.
SimPeer* SimRange::find(const std::string& address) {
    for (SimPeer& peer : peers_) {
        if (peer.shownAddress() == address) return &peer;
    }
    return nullptr;
}

const SimPeer* SimRange::find(const std::string& address) const {
    for (const SimPeer& peer : peers_) {
        if (peer.shownAddress() == address) return &peer;
    }
    return nullptr;
}

SimPeer& SimRange::place(const std::string& address) {
    if (SimPeer* peer = find(address)) return *peer;
    peers_.emplace_back();
    peers_.back().address = address;
    return peers_.back();
}

// The returned reference outlives growth of peers_, as the controller sits behind a unique_ptr;
// addDevice() on the same address or clear() ends it.
SimController& SimRange::addController(const std::string& name, const std::string& address, int rssi, double after) {
    SimPeer& peer = place(address);
    if (!peer.controller) {
        peer.controller = std::make_unique<SimController>();
        peer.controller->setRecordLimit(recordLimit_);
        // Its clock starts with the range's: replies and link events are timed against it.
        peer.controller->step(now_);
    }
    peer.controller->setName(name);
    peer.controller->setAddress(address);
    peer.name = name;
    peer.rssi = rssi;
    peer.after = after;
    return *peer.controller;
}

void SimRange::addDevice(const std::string& name, const std::string& address, int rssi, double after) {
    SimPeer& peer = place(address);
    // A controller that becomes a foreign device takes its link along.
    if (peer.controller) peer.controller->dropLink();
    peer.controller.reset();
    peer.name = name;
    peer.address = address;
    peer.rssi = rssi;
    peer.after = after;
}

void SimRange::report(const std::string& text) { raw_.push_back(text); }

// The clock, the scan flag, the report log and the record limit stay as they are.
void SimRange::clear() {
    peers_.clear();
    raw_.clear();
    heard_.clear();
}

SimController* SimRange::controller(const std::string& address) {
    SimPeer* peer = find(address);
    return peer ? peer->controller.get() : nullptr;
}

const SimController* SimRange::controller(const std::string& address) const {
    const SimPeer* peer = find(address);
    return peer ? peer->controller.get() : nullptr;
}

std::vector<SimController*> SimRange::controllers() {
    std::vector<SimController*> out;
    for (SimPeer& peer : peers_) {
        if (peer.controller) out.push_back(peer.controller.get());
    }
    return out;
}

SimController* SimRange::linked() {
    for (SimPeer& peer : peers_) {
        if (peer.controller && peer.controller->linkState() != SimController::LinkState::Down) return peer.controller.get();
    }
    return nullptr;
}

const SimController* SimRange::linked() const {
    for (const SimPeer& peer : peers_) {
        if (peer.controller && peer.controller->linkState() != SimController::LinkState::Down) return peer.controller.get();
    }
    return nullptr;
}

// Texts queued by report() before the scan are kept and come out on its first step.
void SimRange::startScan() {
    scanning_ = true;
    scanStart_ = now_;
    heard_.clear();
}

bool SimRange::connect(const std::string& address) {
    // A link still being made counts too, as linked() takes every state but Down.
    if (linked()) return false;
    SimPeer* peer = find(address);
    if (!peer || !peer->controller || peer->rssi < kOutOfRange) return false;
    return peer->controller->connect(address);
}

void SimRange::disconnect() {
    if (SimController* controller = linked()) controller->disconnect();
}

bool SimRange::write(const uint8_t* bytes, size_t size) {
    SimController* controller = linked();
    return controller && controller->write(bytes, size);
}

void SimRange::setRecordLimit(size_t keep) {
    recordLimit_ = keep;
    for (SimController* controller : controllers()) controller->setRecordLimit(keep);
}

SimRange::Step SimRange::step(double dt) {
    Step out;
    now_ += dt > 0 ? dt : 0.0;
    if (scanning_) {
        struct Heard {
            int rssi;
            std::string text;
        };
        std::vector<Heard> heard;
        for (const SimPeer& peer : peers_) {
            // The epsilon absorbs rounding: ten steps of 0.1 add up to just under 1.0, yet a peer
            // with after = 1.0 is heard on the tenth. A level of exactly -100 still counts as
            // heard.
            if (peer.rssi < kOutOfRange || now_ - scanStart_ + kEpsilon < peer.after) continue;
            if (heard_.count(peer.shownAddress())) continue;
            std::string text;
            if (peer.controller) {
                // Nothing while it is linked or powered off.
                const std::vector<std::string> advertised = peer.controller->scan();
                // Left out of heard_, so it is reported later in the same scan once it advertises.
                if (advertised.empty()) continue;
                text = advertised.front();
            } else {
                text = peer.name + "&" + peer.address;
            }
            heard_.insert(peer.shownAddress());
            heard.push_back(Heard{peer.rssi, std::move(text)});
        }
        // Equal levels keep the order of peers_.
        std::stable_sort(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) { return a.rssi > b.rssi; });
        for (Heard& h : heard) out.found.push_back(std::move(h.text));
        for (std::string& text : raw_) out.found.push_back(std::move(text));
        raw_.clear();
    }
    for (const std::string& text : out.found) reports_.push_back(Report{now_, text});
    // Trimming in batches saves shifting the vector on each step: 1001 reports lose the oldest
    // 501, and the next trim waits until 1000 is passed again.
    if (reports_.size() > 2 * kKeptReports) {
        const size_t drop = reports_.size() - kKeptReports;
        reports_.erase(reports_.begin(), reports_.begin() + static_cast<std::ptrdiff_t>(drop));
        reportsDropped_ += drop;
    }
    // Controllers run after the scan part, so one that disconnects now can be found again from the
    // next step on.
    for (SimPeer& peer : peers_) {
        if (!peer.controller) continue;
        for (SimOutput& o : peer.controller->step(dt)) {
            // A controller that went away while linked may still say so.
            if (o.kind == SimOutput::Kind::Disconnected) heard_.erase(peer.shownAddress());
            out.outputs.push_back(std::move(o));
        }
    }
    return out;
}

}  // namespace sim
