#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/SimSpeed.h"

namespace sim {

enum class SimMalformed {
    None,
    TooShort,               // fewer than 10 bytes (or 1 byte, or nothing)
    BadHeader,              // bytes 0 and 1 are not 50 02
    LengthMismatch,         // byte 2 differs from the number of bytes written
    PayloadLengthMismatch,  // byte 8 differs from byte 2 - 10
    BadConstant,            // byte 6 is not 0x01
    BadCheck,               // XOR check byte wrong
    BadSpeed,               // two bytes that are no speed message (top bits)
    BadPayload,             // a known command with a payload of the wrong size
};

// One controller frame: 50 02, length, check, target, subject, 01, group, payload length,
// command, payload. Parsing and building as the controller does them.
struct SimFrame {
    uint8_t target = 0;
    uint8_t subject = 0;
    uint8_t constant = 1;
    uint8_t group = 0;
    uint8_t command = 0;
    std::vector<uint8_t> payload;

    // Reply key: group * 10000 + command.
    int key() const { return group * 10000 + command; }

    // XOR of the bytes with byte 3 taken as 0.
    static uint8_t checkByte(const uint8_t* bytes, size_t size);
    // Whole frame with its length and check byte; payloads above 245 bytes are cut to fit.
    static std::vector<uint8_t> build(uint8_t target, uint8_t subject, uint8_t group, uint8_t command,
                                      const std::vector<uint8_t>& payload = {});
    std::vector<uint8_t> bytes() const;
    // Strict parse of exactly `size` bytes; on success fills `out` and returns SimMalformed::None.
    static SimMalformed parse(const uint8_t* bytes, size_t size, SimFrame& out);

    // Raw speed message: byte 0 = 0x80 | channel << 3 | code >> 7, byte 1 = code & 0x7F.
    static bool decodeSpeed(uint8_t b0, uint8_t b1, SimSpeed& out);
    static std::vector<uint8_t> encodeSpeed(int channel, int code);
    // The code a signed speed travels as: v > 0 gives v + 100, otherwise -v.
    static int speedCode(int value);
};

}  // namespace sim
