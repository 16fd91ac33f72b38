#include "ble/BlueDataTool.h"

#include <cstdint>

std::array<unsigned char, 2> BlueDataTool::getChar(int channel, int value) {
    // Unsigned arithmetic keeps the mod-256 wrap defined for any input.
    const int32_t high = value / 128;
    const uint32_t b0 = 0x80u + static_cast<uint32_t>(channel) * 8u + static_cast<uint32_t>(high);
    const uint32_t b1 = static_cast<uint32_t>(value) - static_cast<uint32_t>(high) * 128u;
    return {static_cast<unsigned char>(b0 & 0xFFu), static_cast<unsigned char>(b1 & 0xFFu)};
}
