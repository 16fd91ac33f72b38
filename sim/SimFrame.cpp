/*
 * Turns frame fields into bytes and back, and packs a channel and speed code into two bytes.
 * Building writes the header and payload first and the check byte last, since it covers the rest.
 * Parsing tests the bytes in a fixed order and copies the fields out afterwards, so a rejected
 * frame leaves the output untouched.
 */
#include "sim/SimFrame.h"


namespace sim {

namespace {
constexpr size_t kHeaderSize = 10;
constexpr size_t kMaxFrame = 255;
}  // namespace

uint8_t SimFrame::checkByte(const uint8_t* bytes, size_t size) {
    uint8_t x = 0;
    for (size_t i = 0; i < size; ++i) {
        // Skipping byte 3 lets the same loop both fill and verify the check: 50 02 0A A6 FF 00 01
        // 01 00 01 gives A6.
        if (i != 3) x ^= bytes[i];
    }
    return x;
}

std::vector<uint8_t> SimFrame::build(uint8_t target, uint8_t subject, uint8_t group, uint8_t command,
                                     const std::vector<uint8_t>& payload) {
    const size_t n = payload.size() > kMaxFrame - kHeaderSize ? kMaxFrame - kHeaderSize : payload.size();
    std::vector<uint8_t> f(kHeaderSize + n);
    f[0] = 0x50;
    f[1] = 0x02;
    f[2] = static_cast<uint8_t>(f.size());
    f[4] = target;
    f[5] = subject;
    f[6] = 0x01;
    f[7] = group;
    f[8] = static_cast<uint8_t>(n);
    f[9] = command;
    for (size_t i = 0; i < n; ++i) f[kHeaderSize + i] = payload[i];
    f[3] = checkByte(f.data(), f.size());
    return f;
}

std::vector<uint8_t> SimFrame::bytes() const {
    std::vector<uint8_t> f = build(target, subject, group, command, payload);
    // build() put 01 here, so storing a different constant makes its check byte stale and a new
    // one is needed.
    f[6] = constant;
    f[3] = checkByte(f.data(), f.size());
    return f;
}

SimMalformed SimFrame::parse(const uint8_t* bytes, size_t size, SimFrame& out) {
    if (bytes == nullptr || size < kHeaderSize) return SimMalformed::TooShort;
    if (bytes[0] != 0x50 || bytes[1] != 0x02) return SimMalformed::BadHeader;
    if (bytes[2] != size) return SimMalformed::LengthMismatch;
    if (bytes[8] != size - kHeaderSize) return SimMalformed::PayloadLengthMismatch;
    if (bytes[3] != checkByte(bytes, size)) return SimMalformed::BadCheck;
    if (bytes[6] != 0x01) return SimMalformed::BadConstant;
    out.target = bytes[4];
    out.subject = bytes[5];
    out.constant = bytes[6];
    out.group = bytes[7];
    out.command = bytes[9];
    out.payload.assign(bytes + kHeaderSize, bytes + size);
    return SimMalformed::None;
}

bool SimFrame::decodeSpeed(uint8_t b0, uint8_t b1, SimSpeed& out) {
    if ((b0 & 0x80) == 0 || (b1 & 0x80) != 0) return false;
    out.channel = (b0 >> 3) & 0x0F;
    out.code = ((b0 & 0x07) << 7) | b1;
    // Codes 0 to 100 stand for zero and negative speeds, higher ones for positive: 91 16 is
    // channel 2, code 150, value 50.
    out.value = out.code > 100 ? out.code - 100 : -out.code;
    return true;
}

std::vector<uint8_t> SimFrame::encodeSpeed(int channel, int code) {
    return {static_cast<uint8_t>(0x80 | (channel & 0x0F) << 3 | (code >> 7 & 0x07)),
            static_cast<uint8_t>(code & 0x7F)};
}

int SimFrame::speedCode(int value) {
    return value > 0 ? value + 100 : -value;
}

}  // namespace sim
