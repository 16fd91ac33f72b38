#include "sim/SimController.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Controller group and command numbers.
constexpr uint8_t kSetup = 1;
constexpr uint8_t kControl = 2;
constexpr uint8_t kInfo = 32;

// Times within this of each other count as equal, so 0.1 s of dt = 0.1 steps is 0.1 s.
constexpr double kEpsilon = 1e-9;

// Consumes one use of a fault counter (kEvery never runs out).
bool take(int& counter) {
    if (counter == 0) return false;
    if (counter > 0) --counter;
    return true;
}

double nonNegative(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

}  // namespace

SimController::SimController() = default;

const SimModule* SimController::moduleById(int id) const {
    for (const SimModule& m : modules_) {
        if (m.assigned && m.id == id) return &m;
    }
    return nullptr;
}

SimModule* SimController::findAssigned(int id) {
    for (SimModule& m : modules_) {
        if (m.assigned && m.id == id) return &m;
    }
    return nullptr;
}

SimModule* SimController::findByIdentity(const uint8_t* identity) {
    for (SimModule& m : modules_) {
        if (std::equal(m.identity.begin(), m.identity.end(), identity)) return &m;
    }
    return nullptr;
}

std::vector<std::string> SimController::scan() const {
    if (!advertising_ || link_ != LinkState::Down) return {};
    return {name_ + "&" + address_};
}

bool SimController::connect(const std::string& address) {
    if (!advertising_ || link_ != LinkState::Down || address != address_) return false;
    link_ = LinkState::Connecting;
    writable_ = false;
    SimOutput up;
    up.kind = SimOutput::Kind::Connected;
    up.name = name_;
    up.address = address_;
    schedule(up, linkInterval_);
    if (faults_.failDiscovery) {
        scheduleLink(SimOutput::Kind::DiscoveryFailed, -1, 2 * linkInterval_);
        return true;
    }
    scheduleLink(SimOutput::Kind::ReadReady, 1, 2 * linkInterval_);
    scheduleLink(SimOutput::Kind::WriteReady, 2, 3 * linkInterval_);
    scheduleLink(SimOutput::Kind::AllReady, 0, 4 * linkInterval_);
    return true;
}

void SimController::disconnect() {
    loseLink(SimOutput::kRequested);
}

void SimController::dropLink() {
    loseLink(SimOutput::kLost);
}

void SimController::loseLink(int reason) {
    if (link_ == LinkState::Down) return;
    link_ = LinkState::Down;
    writable_ = false;
    pending_.clear();
    ++epoch_;
    scheduleLink(SimOutput::Kind::Disconnected, reason, 0.0);
}

void SimController::schedule(SimOutput output, double delay) {
    pending_.push_back(Pending{now_ + nonNegative(delay), nextOrder_++, epoch_, std::move(output)});
}

void SimController::scheduleLink(SimOutput::Kind kind, int code, double delay) {
    SimOutput out;
    out.kind = kind;
    out.code = code;
    schedule(std::move(out), delay);
}

bool SimController::inject(const std::vector<uint8_t>& bytes, double after) {
    if (link_ == LinkState::Down) return false;
    SimOutput out;
    out.bytes = bytes;
    schedule(std::move(out), after);
    return true;
}

void SimController::reply(const std::vector<uint8_t>& frame) {
    if (link_ == LinkState::Down) return;
    const int key = frame.size() >= 10 ? frame[7] * 10000 + frame[9] : 0;
    const bool applies = faults_.onlyKey == 0 || faults_.onlyKey == key;
    SimOutput out;
    out.bytes = frame;
    double delay = replyLatency_;
    bool twice = false;
    if (applies) {
        if (faults_.silent || take(faults_.dropReplies)) return;
        if (out.bytes.size() > 3 && take(faults_.corruptReplies)) out.bytes[3] ^= 0xFF;
        if (take(faults_.truncateReplies)) {
            const size_t keep = static_cast<size_t>(std::max(0, faults_.truncateTo));
            if (keep < out.bytes.size()) out.bytes.resize(keep);
        }
        delay += nonNegative(faults_.replyDelay);
        twice = take(faults_.duplicateReplies);
    }
    schedule(out, delay);
    if (twice) schedule(std::move(out), delay + nonNegative(faults_.duplicateGap));
}

void SimController::answer(uint8_t subject, uint8_t group, uint8_t command, const std::vector<uint8_t>& payload) {
    reply(SimFrame::build(0x00, subject, group, command, payload));
}

bool SimController::write(const uint8_t* bytes, size_t size) {
    if (link_ == LinkState::Down || link_ == LinkState::Connecting || !writable_) {
        ++rejectedWrites_;
        return false;
    }
    if (bytes == nullptr) size = 0;
    SimReceived record;
    record.time = now_;
    record.bytes.assign(bytes, bytes + size);
    if (extension_ && extension_->takeWrite(*this, bytes, size)) {
        record.request = SimRequest::Extension;
    } else if (size >= 1 && bytes[0] == 0x50) {
        record.problem = SimFrame::parse(bytes, size, record.frame);
        if (record.problem == SimMalformed::None) {
            handleFrame(record);
        } else {
            record.request = SimRequest::Malformed;
        }
    } else if (size == 2) {
        handleSpeed(record);
    } else {
        record.request = SimRequest::Malformed;
        record.problem = size < 10 ? SimMalformed::TooShort : SimMalformed::BadHeader;
    }
    received_.push_back(std::move(record));
    ++receivedTotal_;
    bound(received_);

    if (faults_.dropLinkAfterWrites >= 0) {
        if (faults_.dropLinkAfterWrites <= 1) {
            faults_.dropLinkAfterWrites = -1;
            dropLink();
        } else {
            --faults_.dropLinkAfterWrites;
        }
    }
    return true;
}

void SimController::handleSpeed(SimReceived& record) {
    if (!SimFrame::decodeSpeed(record.bytes[0], record.bytes[1], record.speed)) {
        record.request = SimRequest::Malformed;
        record.problem = SimMalformed::BadSpeed;
        return;
    }
    record.request = SimRequest::Speed;
    record.speed.time = now_;
    speeds_.push_back(record.speed);
    bound(speeds_);
}

void SimController::recordDirect(SimRequest kind, int id, int value, int value2) {
    directs_.push_back(SimDirect{now_, kind, id, value, value2});
    bound(directs_);
}

template <class T>
void SimController::bound(std::vector<T>& records) const {
    // Twice the limit before dropping, so each record is moved about once.
    if (recordLimit_ == 0 || records.size() <= 2 * recordLimit_) return;
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(recordLimit_));
}

void SimController::handleFrame(SimReceived& record) {
    const SimFrame& f = record.frame;
    if (extension_ && extension_->handleFrame(*this, f)) {
        record.request = SimRequest::Extension;
        return;
    }
    size_t expected = 0;
    SimRequest kind = SimRequest::Unknown;
    switch (f.group * 256 + f.command) {
        case kSetup * 256 + 10: kind = SimRequest::ResetModules; break;
        case kSetup * 256 + 1: kind = SimRequest::Query; break;
        case kSetup * 256 + 3: kind = SimRequest::AssignId; expected = 8; break;
        case kSetup * 256 + 5: kind = SimRequest::ReadColour; break;
        case kSetup * 256 + 8: kind = SimRequest::EndOfSetup; break;
        case kControl * 256 + 1: kind = SimRequest::ModuleColour; expected = 2; break;
        case kControl * 256 + 9: kind = SimRequest::Volume; expected = 1; break;
        case kControl * 256 + 10: kind = f.target != 0 ? SimRequest::Tap : SimRequest::ModuleOffCheck; break;
        case kControl * 256 + 13: kind = SimRequest::KeepAlive; break;
        case kInfo * 256 + 1: kind = SimRequest::ControllerSerial; break;
        case kInfo * 256 + 3: kind = SimRequest::ControllerVersion; break;
        case kInfo * 256 + 7: kind = SimRequest::ModuleVersion; break;
        case kInfo * 256 + 9: kind = SimRequest::ControllerReset; break;
        case kInfo * 256 + 10: kind = SimRequest::ModuleReset; break;
        default: break;
    }
    record.request = kind;
    if (kind == SimRequest::Unknown) return;
    if (f.payload.size() != expected) {
        record.problem = SimMalformed::BadPayload;
        return;
    }

    switch (kind) {
        case SimRequest::ResetModules:
            for (SimModule& m : modules_) {
                m.assigned = false;
                m.id = 0;
            }
            setupFinished_ = false;
            break;
        case SimRequest::Query:
            // One unassigned module answers; once all have ids the bus stays quiet.
            for (const SimModule& m : modules_) {
                if (m.assigned) continue;
                answer(0, kSetup, 2, std::vector<uint8_t>(m.identity.begin(), m.identity.end()));
                break;
            }
            break;
        case SimRequest::AssignId:
            if (SimModule* m = findByIdentity(f.payload.data())) {
                m->assigned = true;
                m->id = f.payload[7];
                answer(f.payload[7], kSetup, 4);
            }
            break;
        case SimRequest::ReadColour:
            if (const SimModule* m = findAssigned(f.target)) answer(f.target, kSetup, 6, {m->colour, m->colour2});
            break;
        case SimRequest::EndOfSetup:
            setupFinished_ = true;
            answer(0, kSetup, 9);
            break;
        case SimRequest::ModuleColour:
            if (SimModule* m = findAssigned(f.target)) {
                m->colour = f.payload[0];
                m->colour2 = f.payload[1];
            }
            recordDirect(kind, f.target, f.payload[0], f.payload[1]);
            break;
        case SimRequest::Volume:
            volume_ = f.payload[0];
            recordDirect(kind, f.target, f.payload[0], 0);
            break;
        case SimRequest::Tap:
            recordDirect(kind, f.target, 0, 0);
            break;
        case SimRequest::KeepAlive:
            answer(0, kControl, 14);
            break;
        case SimRequest::ControllerSerial:
            answer(0, kInfo, 2, std::vector<uint8_t>(serial_.begin(), serial_.end()));
            break;
        case SimRequest::ControllerVersion:
            answer(0, kInfo, 4, std::vector<uint8_t>(version_.begin(), version_.end()));
            break;
        case SimRequest::ModuleVersion:
            if (const SimModule* m = findAssigned(f.target)) {
                answer(f.target, kInfo, 8, std::vector<uint8_t>(m->version.begin(), m->version.end()));
            }
            break;
        default:
            // Off check, controller and module reset: carried out, never answered.
            break;
    }
}

std::vector<SimOutput> SimController::step(double dt) {
    now_ += nonNegative(dt);
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > now_ + kEpsilon; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });

    // A copy, so a sink that replaces itself is not destroyed while it runs.
    const Sink sink = sink_;
    std::vector<SimOutput> out;
    for (Pending& p : due) {
        // The sink may have dropped the link meanwhile; what belonged to that link is gone.
        if (p.epoch != epoch_) continue;
        SimOutput& o = p.output;
        switch (o.kind) {
            case SimOutput::Kind::Connected: link_ = LinkState::Connected; break;
            case SimOutput::Kind::WriteReady: writable_ = true; break;
            case SimOutput::Kind::AllReady: link_ = LinkState::Ready; break;
            default: break;
        }
        o.time = now_;
        out.push_back(o);
        if (sink) sink(o);
    }
    return out;
}

void SimController::clearRecords() {
    received_.clear();
    directs_.clear();
    speeds_.clear();
    rejectedWrites_ = 0;
}

}  // namespace sim
