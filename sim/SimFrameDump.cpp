/*
 * Renders received records as text. format() picks the records to show, line() puts the time and
 * the hex bytes before the meaning, and describe() works out that meaning from the request kind,
 * the problem and the decoded fields. Everything is computed from the arguments, with no state
 * kept between calls.
 */
#include "sim/SimFrameDump.h"

#include <cstdio>
#include <set>

namespace sim {

// Returns an empty string for null or zero size. Each byte gives two digits, high half first, and
// the space goes before every byte but the first, so there is no trailing blank.
std::string SimFrameDump::hex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    if (bytes == nullptr) return text;
    text.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        if (i > 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

const char* SimFrameDump::requestName(SimRequest request) {
    switch (request) {
        case SimRequest::Unknown: return "unknown command";
        case SimRequest::ResetModules: return "reset modules";
        case SimRequest::Query: return "query";
        case SimRequest::AssignId: return "assign id";
        case SimRequest::ReadColour: return "read colour";
        case SimRequest::EndOfSetup: return "end of setup";
        case SimRequest::ModuleColour: return "module colour";
        case SimRequest::Volume: return "volume";
        case SimRequest::Tap: return "tap";
        case SimRequest::ModuleOffCheck: return "module off check";
        case SimRequest::KeepAlive: return "keep-alive";
        case SimRequest::ControllerSerial: return "controller serial";
        case SimRequest::ControllerVersion: return "controller version";
        case SimRequest::ModuleVersion: return "module version";
        case SimRequest::ControllerReset: return "controller reset";
        case SimRequest::ModuleReset: return "module reset";
        case SimRequest::Speed: return "speed";
        case SimRequest::Extension: return "extension";
        case SimRequest::Malformed: return "malformed";
    }
    return "?";
}

const char* SimFrameDump::problemName(SimMalformed problem) {
    switch (problem) {
        case SimMalformed::None: return "none";
        case SimMalformed::TooShort: return "too short";
        case SimMalformed::BadHeader: return "bad header";
        case SimMalformed::LengthMismatch: return "length byte differs from size";
        case SimMalformed::PayloadLengthMismatch: return "payload length byte wrong";
        case SimMalformed::BadConstant: return "byte 6 not 01";
        case SimMalformed::BadCheck: return "bad check byte";
        case SimMalformed::BadSpeed: return "not a speed message";
        case SimMalformed::BadPayload: return "wrong payload size";
    }
    return "?";
}

std::string SimFrameDump::describe(const SimReceived& r) {
    // Extension records are settled first: a note wins over everything else, then a piece names
    // the frame it belongs to. One with neither goes on to the general text below.
    if (r.request == SimRequest::Extension && !r.note.empty()) return r.note;
    if (r.request == SimRequest::Extension && r.pieceOf != 0) return "piece of frame " + std::to_string(r.pieceOf);
    const SimFrame& f = r.frame;
    std::string text = requestName(r.request);
    char buf[96];
    // This has to come before the switch, which indexes the payload without looking at its size.
    // The kind stays visible when it is known: a volume request can give "volume (malformed):
    // wrong payload size".
    if (r.problem != SimMalformed::None) {
        text += r.request == SimRequest::Malformed ? ": " : " (malformed): ";
        return text + problemName(r.problem);
    }
    switch (r.request) {
        case SimRequest::Speed:
            std::snprintf(buf, sizeof buf, " channel %d value %d (code %d)", r.speed.channel, r.speed.value,
                          r.speed.code);
            return text + buf;
        case SimRequest::AssignId:
            // Payload bytes 0 to 6 are the identity and byte 7 is the id being assigned, so at
            // least eight bytes must be there.
            std::snprintf(buf, sizeof buf, " %d identity ", f.payload[7]);
            return text + buf + hex(f.payload.data(), 7);
        case SimRequest::ModuleColour:
            std::snprintf(buf, sizeof buf, " module %d colour %d second %d", f.target, f.payload[0], f.payload[1]);
            return text + buf;
        case SimRequest::Volume:
            std::snprintf(buf, sizeof buf, " %d", f.payload[0]);
            return text + buf;
        case SimRequest::ReadColour:
        case SimRequest::ModuleVersion:
        case SimRequest::Tap:
            std::snprintf(buf, sizeof buf, " module %d", f.target);
            return text + buf;
        case SimRequest::ModuleOffCheck:
        case SimRequest::ModuleReset:
            // These two take the module number from the subject byte, not from the target as the
            // group above does.
            std::snprintf(buf, sizeof buf, " module %d", f.subject);
            return text + buf;
        case SimRequest::Unknown:
            std::snprintf(buf, sizeof buf, " group %d command %d", f.group, f.command);
            return text + buf;
        default:
            return text;
    }
}

std::string SimFrameDump::line(const SimReceived& record) {
    char time[32];
    std::snprintf(time, sizeof time, "%10.3f", record.time);
    // A record that completed a frame shows the whole frame instead of just the bytes of its own
    // write.
    const std::vector<uint8_t>& bytes = record.assembled.empty() ? record.bytes : record.assembled;
    return std::string(time) + "  " + hex(bytes) + "  " + describe(record);
}

std::string SimFrameDump::format(const std::vector<SimReceived>& records) {
    // A frame written in pieces shows as one line, at its last piece; pieces of a frame that never
    // came together show one by one.
    std::set<uint64_t> whole;
    // A separate first pass is needed because earlier pieces come before the record that holds
    // their whole frame. With three pieces of frame 7 and the last one assembled, 7 enters the set
    // and the loop below skips the first two.
    for (const SimReceived& r : records) {
        if (r.pieceOf != 0 && !r.assembled.empty()) whole.insert(r.pieceOf);
    }
    std::string text;
    for (const SimReceived& r : records) {
        if (r.pieceOf != 0 && r.assembled.empty() && whole.count(r.pieceOf)) continue;
        text += line(r) + "\n";
    }
    return text;
}

}  // namespace sim
