/*
 * Plays a robot controller behind a radio link by queueing timed outputs and releasing them as its
 * clock moves. write() offers bytes to the extension first, then sends frames to handleFrame() and
 * two-byte writes to handleSpeed(). A recognised request is carried out by carryOut(), whose
 * answers pass through answer(), replyTo() and the reply faults into pending_. step() moves the
 * clock, takes the due entries out of pending_, updates the link state and hands them on. Each
 * loss of the link raises epoch_, which voids outputs that step() has already taken out. After
 * connect(), writes are refused until a step has delivered WriteReady.
 */
#include "sim/SimController.h"

#include "sim/SimFirmware.h"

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
    // A counter of 2 gives true, true, then false. A negative one passes both tests unchanged.
    if (counter == 0) return false;
    if (counter > 0) --counter;
    return true;
}

// NaN, infinity and negative values become 0, so the clock cannot run backwards and nothing is
// scheduled in the past.
double nonNegative(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

}  // namespace

SimController::SimController() : extension_(std::make_unique<SimFirmware>()) {}

// Null both when there is no extension and when it is of another type.
SimFirmware* SimController::firmware() const { return dynamic_cast<SimFirmware*>(extension_.get()); }

const SimModule* SimController::moduleById(int id) const {
    for (const SimModule& m : modules_) {
        // The assigned test matters because a module reset sets ids to 0: without it, id 0 would
        // match unnumbered modules.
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

// Reads as many bytes as an identity holds, so the caller must have checked the length; for
// AssignId, handleFrame() does so.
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

// With the default interval of 0.05 s and no faults, Connected is due after 0.05 s, ReadReady
// after 0.10, WriteReady after 0.15 and AllReady after 0.20.
bool SimController::connect(const std::string& address) {
    if (!advertising_ || link_ != LinkState::Down || address != address_) return false;
    link_ = LinkState::Connecting;
    writable_ = false;
    // The link stays in Connecting: writes and further connects are refused until disconnect() or
    // dropLink() ends it.
    if (faults_.linkSilent) return true;
    const double gap = linkInterval_ + nonNegative(faults_.linkDelay);
    SimOutput up;
    up.kind = SimOutput::Kind::Connected;
    up.name = name_;
    up.address = address_;
    schedule(up, gap);
    if (faults_.failDiscovery) {
        scheduleLink(SimOutput::Kind::DiscoveryFailed, -1, 2 * gap);
        return true;
    }
    // Outputs due at one time come out in the order they were scheduled.
    if (faults_.earlyReady) scheduleLink(SimOutput::Kind::AllReady, 0, 2 * gap);
    scheduleLink(SimOutput::Kind::ReadReady, 1, 2 * gap);
    if (faults_.dropInDiscovery) {
        // The empty output only carries the drop, due when WriteReady would have been.
        schedule(SimOutput(), 3 * gap, true);
        return true;
    }
    scheduleLink(SimOutput::Kind::WriteReady, 2, 3 * gap);
    if (!faults_.earlyReady && !faults_.noReady) scheduleLink(SimOutput::Kind::AllReady, 0, 4 * gap);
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
    // pending_ is emptied and the epoch raised before Disconnected is queued. In the other order
    // the event would be cleared or voided together with the old link's outputs.
    ++epoch_;
    scheduleLink(SimOutput::Kind::Disconnected, reason, 0.0);
}

void SimController::schedule(SimOutput output, double delay, bool dropsLink) {
    // The order number settles ties between equal due times, and the epoch ties the output to the
    // present link.
    pending_.push_back(Pending{now_ + nonNegative(delay), nextOrder_++, epoch_, std::move(output), dropsLink});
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

namespace {

// Applies one set of reply faults to a reply on its way: false when it is lost. `copies` counts
// the extra copies to send, `gap` their distance.
bool applyFaults(SimReplyFault& f, std::vector<uint8_t>& bytes, double& delay, bool& twice, double& gap) {
    // A lost reply returns before the other counters are touched, so it uses up none of their
    // corruptions, cuts or copies. Silence also leaves the drop counter alone.
    if (f.silent || take(f.dropReplies)) return false;
    // Flipping all bits of byte 3 is sure to change it. The size is tested first, so a reply too
    // short to corrupt does not use up a count.
    if (bytes.size() > 3 && take(f.corruptReplies)) bytes[3] ^= 0xFF;
    if (take(f.truncateReplies)) {
        const size_t keep = static_cast<size_t>(std::max(0, f.truncateTo));
        if (keep < bytes.size()) bytes.resize(keep);
    }
    delay += nonNegative(f.replyDelay);
    if (take(f.duplicateReplies)) {
        // replyTo() may run two fault sets over one reply. Their delays add up, but this flag
        // still makes just one copy, at the gap set last.
        twice = true;
        gap = nonNegative(f.duplicateGap);
    }
    return true;
}

}  // namespace

SimRequestFault* SimController::requestFault(SimRequest kind) {
    auto it = faults_.onRequest.find(kind);
    return it == faults_.onRequest.end() ? nullptr : &it->second;
}

void SimController::reply(const std::vector<uint8_t>& frame) { replyTo(SimRequest::Unknown, frame); }

void SimController::replyTo(SimRequest kind, std::vector<uint8_t> frame) {
    if (link_ == LinkState::Down) return;
    SimRequestFault* own = kind == SimRequest::Unknown ? nullptr : requestFault(kind);
    // The replacement comes before the key is worked out, so onlyKey is compared with the bytes
    // that really go out.
    if (own && !own->answer.empty()) frame = own->answer;
    // Joins the group in byte 7 and the command in byte 9: the answer to a query, group 1 and
    // command 2, has key 10002. A frame under 10 bytes gets 0, which no specific onlyKey matches.
    const int key = frame.size() >= 10 ? frame[7] * 10000 + frame[9] : 0;
    double delay = replyLatency_;
    bool twice = false;
    double gap = 0.0;
    bool sent = true;
    if (faults_.onlyKey == 0 || faults_.onlyKey == key) sent = applyFaults(faults_, frame, delay, twice, gap);
    // The request's own faults see just the replies that survived the general ones, so their
    // counters are not spent on a lost reply.
    if (sent && own) sent = applyFaults(*own, frame, delay, twice, gap);
    if (sent) {
        SimOutput out;
        out.bytes = frame;
        schedule(out, delay);
        if (twice) {
            out.bytes = std::move(frame);
            schedule(std::move(out), delay + gap);
        }
    }
    // Queued after the reply with the same delay, so it arrives behind it. It goes out even when
    // the reply was lost.
    if (own && !own->after.empty()) {
        SimOutput extra;
        extra.bytes = own->after;
        schedule(std::move(extra), delay);
    }
}

void SimController::answer(uint8_t subject, uint8_t group, uint8_t command, const std::vector<uint8_t>& payload) {
    // Set even if the reply is then lost, which keeps handleFrame() from sending the given answer
    // a second time.
    answered_ = true;
    replyTo(current_, SimFrame::build(0x00, subject, group, command, payload));
}

bool SimController::write(const uint8_t* bytes, size_t size) {
    // writable_ is tested apart from the link state, because an early AllReady makes the link
    // Ready before WriteReady has come.
    if (link_ == LinkState::Down || link_ == LinkState::Connecting || !writable_) {
        ++rejectedWrites_;
        return false;
    }
    if (bytes == nullptr) size = 0;
    SimReceived record;
    record.time = now_;
    record.bytes.assign(bytes, bytes + size);
    // The extension must look first: the last piece of a split frame may be two bytes long and
    // would otherwise be decoded as a speed.
    if (extension_ && extension_->takeWrite(*this, bytes, size, record)) {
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
        // Neither a frame nor a speed: 9 bytes count as too short, 10 or more as a bad header.
        record.problem = size < 10 ? SimMalformed::TooShort : SimMalformed::BadHeader;
    }
    received_.push_back(std::move(record));
    ++receivedTotal_;
    bound(received_);

    if (faults_.dropLinkAfterWrites >= 0) {
        // Starting from 3, two writes count down to 1 and the third drops the link. The fault is
        // disarmed first, and replies just scheduled for that write are lost with the link.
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
    // A channel beyond the array is still kept in speeds_, but has no latest entry.
    if (record.speed.channel >= 0 && record.speed.channel < static_cast<int>(latestSpeeds_.size())) {
        latestSpeeds_[record.speed.channel] = record.speed;
        hasLatestSpeed_[record.speed.channel] = true;
    }
}

// The pointer leads into the array itself, so the next speed on that channel changes what it
// shows.
const SimSpeed* SimController::latestSpeed(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(latestSpeeds_.size()) || !hasLatestSpeed_[channel]) return nullptr;
    return &latestSpeeds_[channel];
}

void SimController::recordDirect(SimRequest kind, int id, int value, int value2) {
    directs_.push_back(SimDirect{now_, kind, id, value, value2});
    bound(directs_);
}

template <class T>
void SimController::bound(std::vector<T>& records) const {
    // Twice the limit before dropping, so each record is moved about once.
    if (recordLimit_ == 0 || records.size() <= 2 * recordLimit_) return;
    // With a limit of 100, nothing happens up to 200 records; the 201st cuts the list to the
    // newest 100.
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(recordLimit_));
}

void SimController::handleFrame(SimReceived& record) {
    const SimFrame& f = record.frame;
    if (extension_ && extension_->handleFrame(*this, f, record)) {
        record.request = SimRequest::Extension;
        return;
    }
    // Kinds that leave this at 0 must come with an empty payload.
    size_t expected = 0;
    SimRequest kind = SimRequest::Unknown;
    // Group and command form one number, so AssignId is 1 * 256 + 3 = 259. SimFirmware, while it
    // is the extension, has by now claimed the reset of target 0 and that of module 1, so those do
    // not reach the reset cases here.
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
    SimRequestFault* own = requestFault(kind);
    if (own && own->dropLink) {
        own->dropLink = false;
        dropLink();
        return;
    }
    // carryOut() reads fixed payload positions, up to index 7 for AssignId, and relies on this
    // check.
    if (f.payload.size() != expected) {
        record.problem = SimMalformed::BadPayload;
        return;
    }
    // answer() reads current_ to find the faults of this request, so it must be set before
    // carryOut() and cleared after it.
    current_ = kind;
    answered_ = false;
    carryOut(kind, f);
    // A given answer goes out also for a request the controller leaves unanswered.
    if (!answered_ && own && !own->answer.empty()) replyTo(kind, own->answer);
    current_ = SimRequest::Unknown;
}

void SimController::carryOut(SimRequest kind, const SimFrame& f) {
    switch (kind) {
        case SimRequest::ResetModules:
            for (SimModule& m : modules_) {
                m.assigned = false;
                m.id = 0;
            }
            setupFinished_ = false;
            break;
        case SimRequest::Query: {
            // One unnumbered module answers; once all have ids the bus stays quiet, but for a
            // sticky module.
            const SimModule* asked = nullptr;
            // The first unassigned module in list order answers. Numbering therefore alternates
            // Query and AssignId until none is left, and only then can a sticky module speak.
            for (const SimModule& m : modules_) {
                if (!m.assigned) {
                    asked = &m;
                    break;
                }
            }
            for (const SimModule& m : modules_) {
                if (!asked && m.sticky) asked = &m;
            }
            if (asked) answer(0, kSetup, 2, std::vector<uint8_t>(asked->identity.begin(), asked->identity.end()));
            break;
        }
        case SimRequest::AssignId:
            if (SimModule* m = findByIdentity(f.payload.data())) {
                // A deaf module keeps its old state and stays silent, just as an unknown identity
                // does.
                if (m->deafId) break;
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
            // Recorded even when no module has this id, so directs() shows what was sent and not
            // what took effect.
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
    // Runs between moving the clock and picking the due outputs, so what it schedules without
    // delay, such as the Disconnected of a dropLink(), still comes out in this step.
    if (extension_) extension_->advance(*this);
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > now_ + kEpsilon; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    // Due entries leave pending_ before any is handed out, because a sink that calls write() or
    // connect() adds to pending_ during the loop.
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
        if (p.dropsLink) {
            // Disconnected comes out on the next step, and the rest of this batch is skipped
            // because its epoch is now old.
            loseLink(SimOutput::kLost);
            continue;
        }
        SimOutput& o = p.output;
        // The state changes before the sink is called, so a sink that reacts to WriteReady can
        // write at once.
        switch (o.kind) {
            case SimOutput::Kind::Connected: link_ = LinkState::Connected; break;
            case SimOutput::Kind::WriteReady: writable_ = true; break;
            case SimOutput::Kind::AllReady: link_ = LinkState::Ready; break;
            default: break;
        }
        // This is the time of the step that delivered it, which may be later than the time it was
        // due.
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
    // Only the flags are reset; latestSpeed() then returns null and the old values stay hidden.
    hasLatestSpeed_.fill(false);
    rejectedWrites_ = 0;
}

}  // namespace sim
