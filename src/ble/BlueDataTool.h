#pragma once

#include <array>

// Encoding of the two-byte raw speed message (no header, no check byte, never answered).
class BlueDataTool {
public:
    // byte 0 = (0x80 + channel * 8 + value / 128) mod 256, byte 1 = (value - value / 128 * 128) mod 256,
    // with / truncating toward zero. Values outside 0..1023 or channels outside 0..15 are not clamped.
    static std::array<unsigned char, 2> getChar(int channel, int value);
};
