/*
 * Plays the receiving end of a firmware update for the controller and for module 1, as an
 * extension of SimController. takeWrite() joins split data frames and passes whole ones to data(),
 * while the other frames come parsed through handleFrame(). A session per target carries the state
 * from begin through data to finish, and a run is answered only after an accepted finish. Replies
 * leave through answer(), and note() logs each exchange and describes it in the write's record. A
 * controller reset only sets a time; advance() later takes the controller off the air and brings
 * it back.
 */
#include "sim/SimFirmware.h"

#include <cstdio>

#include "sim/SimController.h"
#include "sim/SimFrameDump.h"

namespace sim {

namespace {

constexpr uint8_t kControllerGroup = 0x03;
constexpr uint8_t kModuleGroup = 0x10;
constexpr uint8_t kResetGroup = 0x20;
// Each of these five requests is answered with its own number plus one, so data (5) is answered
// with 6.
constexpr uint8_t kCheck = 1;
constexpr uint8_t kBegin = 3;
constexpr uint8_t kData = 5;
constexpr uint8_t kFinish = 7;
constexpr uint8_t kRun = 9;
constexpr uint8_t kControllerReset = 9;
constexpr uint8_t kModuleReset = 10;
// Header, index and trailing XOR of a data frame.
constexpr size_t kDataOverhead = 12;
// note() lets the log grow to twice this number and then cuts it back, so the erase is rare.
constexpr size_t kKeptExchanges = 20000;
constexpr double kEpsilon = 1e-9;

bool take(int& counter) {
    if (counter == 0) return false;
    if (counter > 0) --counter;
    return true;
}

// Gives 0 for no bytes, so a data frame that carries nothing must end in 0.
uint8_t xorOf(const uint8_t* bytes, size_t size) {
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i) x ^= bytes[i];
    return x;
}

std::string dotted(const std::array<uint8_t, 4>& v) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
    return text;
}

// Each byte is widened before the shift, since a high byte shifted by 24 would not fit a signed
// int. The bytes 00 10 00 00 give 4096.
uint32_t littleEndian(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

const char* SimFirmware::stepName(Step step) {
    switch (step) {
        case Step::Check: return "check";
        case Step::Begin: return "begin";
        case Step::Data: return "data";
        case Step::Finish: return "finish";
        case Step::Run: return "run";
        case Step::Reset: return "reset";
    }
    return "?";
}

const char* SimFirmware::targetName(int target) { return target == kModule ? "module 1" : "controller"; }

void SimFirmware::clearFaults() {
    for (Fault& f : faults_) f = Fault();
}

// The common reflected CRC-32, as used by zlib: "123456789" gives 0xCBF43926 and no bytes give 0.
// The table is built once, on the first call.
uint32_t SimFirmware::crc32(const uint8_t* bytes, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> SimFirmware::withTrailer(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> image = body;
    const uint32_t crc = crc32(body.data(), body.size());
    // The low byte goes first, matching how trailerHolds() reads it: 0x11223344 is appended as 44
    // 33 22 11.
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return image;
}

bool SimFirmware::trailerHolds(const std::vector<uint8_t>& image) {
    if (image.size() < 4) return false;
    return littleEndian(image.data() + image.size() - 4) == crc32(image.data(), image.size() - 4);
}

// Group and target id must agree: module 1 addressed through the controller's group gives -1, and
// the frame is left to the controller.
int SimFirmware::targetOf(uint8_t group, uint8_t targetId) {
    if (group == kControllerGroup && targetId == 0) return kController;
    if (group == kModuleGroup && targetId == 1) return kModule;
    return -1;
}

// Module 1 counts only while it is assigned, so after a module reset it is absent until it has
// been numbered again.
bool SimFirmware::present(const SimController& controller, int target) const {
    return target == kController || controller.moduleById(1) != nullptr;
}

void SimFirmware::note(SimController& controller, int target, Step step, int status, const std::string& detail,
                       SimReceived& record) {
    Exchange e;
    e.time = controller.now();
    e.target = target;
    e.step = step;
    e.status = status;
    e.detail = detail;
    if (exchanges_.size() >= 2 * kKeptExchanges) {
        exchanges_.erase(exchanges_.begin(), exchanges_.end() - static_cast<std::ptrdiff_t>(kKeptExchanges));
    }
    exchanges_.push_back(e);
    std::string text = std::string("firmware ") + stepName(step) + " " + targetName(target);
    if (!detail.empty()) text += ": " + detail;
    // A status of 0 or more was sent in the reply, -1 means a reply without a status byte, and -2
    // means that no answer went out.
    if (status >= 0) text += ", status " + std::to_string(status);
    if (status == -2) text += ", no answer";
    record.note = text;
}

void SimFirmware::answer(SimController& controller, int target, Step step, uint8_t command, int status,
                         const std::string& detail, SimReceived& record, bool applies) {
    // For data frames, `applies` is false until the fault's starting block is reached, and then
    // none of the faults below act or use up a count.
    Fault& f = fault(step);
    const uint8_t group = target == kModule ? kModuleGroup : kControllerGroup;
    std::vector<uint8_t> payload;
    if (status >= 0) payload.push_back(static_cast<uint8_t>(status));
    std::vector<uint8_t> reply = SimFrame::build(target == kModule ? 1 : 0, 0, group, command, payload);
    if (applies && !f.answer.empty()) reply = f.answer;
    // The caller has already changed the session. After a lost data answer, a repeat of the same
    // block is therefore refused, because the next index is due.
    if (applies && (f.silent || take(f.dropReplies))) {
        note(controller, target, step, -2, detail + (detail.empty() ? "" : ", ") + "answer lost", record);
        return;
    }
    note(controller, target, step, status, detail, record);
    double extra = 0.0;
    bool twice = false;
    if (applies) {
        if (take(f.corruptReplies) && reply.size() > 3) reply[3] ^= 0xFF;
        if (take(f.truncateReplies) && static_cast<size_t>(f.truncateTo) < reply.size()) {
            reply.resize(static_cast<size_t>(f.truncateTo < 0 ? 0 : f.truncateTo));
        }
        extra = f.replyDelay > 0 ? f.replyDelay : 0.0;
        twice = take(f.duplicateReplies);
    }
    // A plain reply takes the controller's normal way with its general faults. A delayed or
    // doubled one goes through inject(), which skips those faults and adds no latency, so the
    // latency is added here.
    if (extra == 0.0 && !twice) {
        // Through the faults on every reply.
        controller.reply(reply);
    } else {
        // With a latency of 0.1 s, a delay of 0.5 and a gap of 0.2, the reply arrives after 0.6 s
        // and its copy after 0.8.
        controller.inject(reply, controller.replyLatency() + extra);
        if (twice) controller.inject(reply, controller.replyLatency() + extra + (f.duplicateGap > 0 ? f.duplicateGap : 0.0));
    }
    if (applies && !f.after.empty()) controller.inject(f.after, controller.replyLatency() + extra);
}

void SimFirmware::dropPartial(SimController& controller, const std::string& why) {
    Exchange e;
    e.time = controller.now();
    // Bytes 4 and 7 are there, because takeWrite() starts a partial frame with at least 10 bytes.
    e.target = targetOf(partial_[7], partial_[4]);
    e.step = Step::Data;
    e.status = -2;
    e.detail = "dropped after " + std::to_string(partial_.size()) + " of " + std::to_string(partialLength_) +
               " bytes: " + why;
    exchanges_.push_back(e);
    partial_.clear();
}

bool SimFirmware::takeWrite(SimController& controller, const uint8_t* bytes, size_t size, SimReceived& record) {
    if (!bytes) return false;
    if (!partial_.empty()) {
        const size_t missing = partialLength_ - partial_.size();
        // While a frame is open, any write that fits is taken as its next piece, whatever it
        // contains. A longer one ends the partial frame and is then judged as a new write.
        if (size <= missing) {
            partial_.insert(partial_.end(), bytes, bytes + size);
            record.pieceOf = partialSerial_;
            if (partial_.size() == partialLength_) {
                std::vector<uint8_t> whole;
                // The swap empties partial_, so the next write starts a new frame.
                whole.swap(partial_);
                record.assembled = whole;
                data(controller, targetOf(whole[7], whole[4]), whole.data(), whole.size(), record);
            }
            return true;
        }
        dropPartial(controller, "a write of " + std::to_string(size) + " cannot continue it");
    }
    if (size < 10 || bytes[0] != 0x50 || bytes[1] != 0x02) return false;
    const int target = targetOf(bytes[7], bytes[4]);
    if (target < 0 || bytes[9] != kData) return false;
    // Byte 2 announces the full length. A frame of 140 bytes sent in pieces of 20 starts here and
    // is complete after seven writes.
    if (bytes[2] > size) {
        partial_.assign(bytes, bytes + size);
        partialLength_ = bytes[2];
        partialSerial_ = ++nextSerial_;
        record.pieceOf = partialSerial_;
        return true;
    }
    if (bytes[2] != size) return false;
    // A whole data frame is judged by the target, whatever its check byte.
    data(controller, target, bytes, size, record);
    return true;
}

void SimFirmware::data(SimController& controller, int target, const uint8_t* bytes, size_t size,
                       SimReceived& record) {
    if (!present(controller, target)) {
        note(controller, target, Step::Data, -2, "no such module", record);
        return;
    }
    Session& s = sessionOf(target);
    Fault& f = fault(Step::Data);
    // s.frames counts accepted blocks, so with `from` at 3 the faults start at the block with
    // index 3.
    const bool applies = s.frames >= f.from;
    if (applies && f.dropLink) {
        f.dropLink = false;
        note(controller, target, Step::Data, -2, "link dropped", record);
        controller.dropLink();
        return;
    }
    std::string why;
    // A frame of 140 bytes carries 128. Byte 8 must then be 130, which covers the index, the data
    // and the trailing XOR.
    const size_t carried = size >= kDataOverhead ? size - kDataOverhead : 0;
    if (size < kDataOverhead) {
        why = "too short";
    } else if (bytes[3] != SimFrame::checkByte(bytes, size)) {
        why = "bad check byte";
    } else if (bytes[8] != size - 10) {
        why = "byte 8 is " + std::to_string(bytes[8]);
    } else if (bytes[size - 1] != xorOf(bytes + 11, carried)) {
        why = "bad trailing XOR";
    } else if (bytes[10] != (s.frames & 0xFF)) {
        // The index is a single byte and wraps, so block 256 carries index 0.
        why = "index " + std::to_string(bytes[10]) + " where " + std::to_string(s.frames & 0xFF) + " is due";
    } else if (!s.begun || s.image.size() + carried > s.size) {
        why = s.begun ? "past the announced size" : "no begin frame";
    } else if (applies && take(f.refuse)) {
        // Tested last, so a refusal is used up only by a block that would have been accepted.
        why = "refused";
    }
    // Kept before the count moves on, so the log names the block that was judged.
    const int block = s.frames;
    if (why.empty()) {
        // A refused block changes neither image nor count, so the same index stays due and the
        // sender can repeat it.
        s.image.insert(s.image.end(), bytes + 11, bytes + 11 + carried);
        ++s.frames;
    }
    answer(controller, target, Step::Data, kData + 1, why.empty() ? 0 : 1,
           "block " + std::to_string(block) + ", " + std::to_string(carried) + " bytes" +
               (why.empty() ? std::string() : " (" + why + ")"),
           record, applies);
}

bool SimFirmware::handleFrame(SimController& controller, const SimFrame& frame, SimReceived& record) {
    int target = -1;
    Step step = Step::Check;
    // Resets use another group than the update steps, so they are sorted out before targetOf(),
    // which would give -1 for them.
    if (frame.group == kResetGroup) {
        if (frame.target == 0 && frame.command == kControllerReset) target = kController;
        if (frame.target == 1 && frame.command == kModuleReset) target = kModule;
        if (target < 0) return false;
        step = Step::Reset;
    } else {
        target = targetOf(frame.group, frame.target);
        if (target < 0) return false;
        switch (frame.command) {
            case kCheck: step = Step::Check; break;
            case kBegin: step = Step::Begin; break;
            case kData: step = Step::Data; break;
            case kFinish: step = Step::Finish; break;
            case kRun: step = Step::Run; break;
            default:
                // Returning true claims the frame, so the controller does not look at it. It is
                // logged under Check because it belongs to no step.
                note(controller, target, Step::Check, -2, "unknown command " + std::to_string(frame.command), record);
                return true;
        }
    }
    if (!present(controller, target)) {
        note(controller, target, step, -2, "no such module", record);
        return true;
    }
    if (step == Step::Data) {
        // data() judges raw bytes, so the parsed frame is turned back into them.
        const std::vector<uint8_t> whole = frame.bytes();
        data(controller, target, whole.data(), whole.size(), record);
        return true;
    }
    Fault& f = fault(step);
    if (f.dropLink) {
        // Disarmed after one use. The session is untouched, so the update stands where it was
        // before this frame.
        f.dropLink = false;
        note(controller, target, step, -2, "link dropped", record);
        controller.dropLink();
        return true;
    }
    Session& s = sessionOf(target);
    const std::vector<uint8_t>& p = frame.payload;
    // A case that breaks out had a payload of the wrong size and ends in the note below the
    // switch; handled cases return.
    switch (step) {
        case Step::Check:
            if (p.size() != 4) break;
            {
                // A new exchange: only the restart count stays.
                const int restarts = s.restarts;
                // This also clears `installed`, so the version offered next can be installed by a
                // later run.
                s = Session();
                s.restarts = restarts;
            }
            s.checked = true;
            std::copy(p.begin(), p.end(), s.offered.begin());
            answer(controller, target, step, kCheck + 1, -1, "offers " + dotted(s.offered), record);
            return true;
        case Step::Begin:
            if (p.size() != 5) break;
            s.begun = true;
            s.size = littleEndian(p.data());
            s.imageXor = p[4];
            s.image.clear();
            // Reserves only below 16 MiB, so a huge announced size does not allocate memory up
            // front; the image can still grow as blocks arrive.
            s.image.reserve(s.size < (1u << 24) ? s.size : 0);
            s.frames = 0;
            s.finished = false;
            answer(controller, target, step, kBegin + 1, -1,
                   std::to_string(s.size) + " bytes, XOR " + SimFrameDump::hex(&s.imageXor, 1), record);
            return true;
        case Step::Finish: {
            if (p.size() != 5) break;
            const uint32_t size = littleEndian(p.data());
            std::string why;
            // Finish must repeat the size and XOR given at begin; only then are the bytes
            // themselves compared with them.
            if (!s.begun || size != s.size || p[4] != s.imageXor) {
                why = "not the begin frame's size and XOR";
            } else if (s.image.size() != s.size) {
                why = std::to_string(s.image.size()) + " of " + std::to_string(s.size) + " bytes taken";
            } else if (xorOf(s.image.data(), s.image.size()) != s.imageXor) {
                why = "the bytes taken have another XOR";
            } else if (imageCheck_ && !trailerHolds(s.image)) {
                why = "the image fails its check";
            } else if (take(f.refuse)) {
                why = "refused";
            }
            // A refused finish leaves the image in place, so it can be sent again without
            // repeating the data.
            s.finished = why.empty();
            answer(controller, target, step, kFinish + 1, why.empty() ? 0 : 1,
                   std::to_string(s.image.size()) + " bytes in " + std::to_string(s.frames) + " blocks" +
                       (why.empty() ? std::string() : " (" + why + ")"),
                   record);
            return true;
        }
        case Step::Run:
            if (!p.empty()) break;
            if (!s.finished) {
                note(controller, target, step, -2, "no accepted finish", record);
                return true;
            }
            // A repeated run is answered again but sets the version only once. The new version
            // shows from here on, without waiting for a reset.
            if (!s.installed) {
                s.installed = true;
                if (target == kController) {
                    controller.setVersion(s.offered);
                } else {
                    for (SimModule& m : controller.modules()) {
                        if (m.assigned && m.id == 1) m.version = s.offered;
                    }
                }
            }
            answer(controller, target, step, kRun + 1, -1, "installs " + dotted(s.offered), record);
            return true;
        case Step::Reset:
            if (f.silent) {
                note(controller, target, step, -2, "ignored", record);
                return true;
            }
            // The note is all a reset leaves behind: no reply is sent, and the sender learns of a
            // controller restart from the lost link.
            note(controller, target, step, -2, target == kController ? "restarts" : "restarts in place", record);
            restart(controller, target);
            return true;
        case Step::Data:
            break;
    }
    note(controller, target, step, -2, "wrong payload size " + std::to_string(p.size()), record);
    return true;
}

void SimFirmware::restart(SimController& controller, int target) {
    Session& s = sessionOf(target);
    ++s.restarts;
    // The offered version and the installed flag survive, so dump() can still report the
    // installation after a restart.
    s.checked = s.begun = s.finished = false;
    s.image.clear();
    s.frames = 0;
    if (target == kController) {
        partial_.clear();
        // The drop waits for advance(), so the link stays up for a moment after the reset. A
        // module restart does not touch the link.
        dropAt_ = controller.now() + kDropAfterReset;
    }
}

void SimFirmware::advance(SimController& controller) {
    const double now = controller.now();
    // A lost link loses the frame it was carrying: the next link starts with whole frames.
    if (!partial_.empty() && controller.linkState() == SimController::LinkState::Down) {
        dropPartial(controller, "the link went down");
    }
    if (dropAt_ >= 0.0 && now + kEpsilon >= dropAt_) {
        // A negative time means nothing is planned; clearing it first makes the drop happen once.
        dropAt_ = -1.0;
        // Advertising stops along with the link, so scan() finds nothing and connect() fails until
        // the restart is over.
        controller.setAdvertising(false);
        controller.dropLink();
        // A negative restart time means the controller does not come back by itself. With 0 it
        // advertises again in this same step.
        advertiseAt_ = restartSeconds_ >= 0.0 ? now + restartSeconds_ : -1.0;
    }
    if (advertiseAt_ >= 0.0 && now + kEpsilon >= advertiseAt_) {
        advertiseAt_ = -1.0;
        controller.setAdvertising(true);
    }
}

std::string SimFirmware::dump(const SimController& controller) const {
    std::string text;
    for (int target : {kController, kModule}) {
        const Session& s = session(target);
        text += targetName(target);
        if (target == kController) {
            text += ": version " + dotted(controller.version());
        } else if (const SimModule* m = controller.moduleById(1)) {
            text += ": version " + dotted(m->version);
        } else {
            text += ": none listed";
        }
        if (s.checked) text += ", offered " + dotted(s.offered);
        if (s.begun) text += ", begun " + std::to_string(s.size) + " bytes XOR " + SimFrameDump::hex(&s.imageXor, 1);
        if (s.begun) text += ", " + std::to_string(s.frames) + " blocks (" + std::to_string(s.image.size()) + " bytes) taken";
        if (s.finished) text += ", finished";
        if (s.installed) text += ", installed";
        if (s.restarts) text += ", restarted " + std::to_string(s.restarts) + "x";
        text += "\n";
    }
    char line[64];
    // to_string() writes six decimals, so 2.5 becomes 2.500000 and the first four characters give
    // 2.50.
    std::snprintf(line, sizeof line, "restart %s, image check %s\n",
                  restartSeconds_ < 0 ? "stay" : (std::to_string(restartSeconds_).substr(0, 4) + " s").c_str(),
                  imageCheck_ ? "on" : "off");
    text += line;
    text += std::to_string(exchanges_.size()) + " exchanges\n";
    return text;
}

}  // namespace sim
