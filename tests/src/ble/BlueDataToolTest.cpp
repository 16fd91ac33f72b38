#include <gtest/gtest.h>

#include "ble/BlueDataTool.h"

namespace {

struct SpeedCase {
    int channel;
    int value;
    unsigned char b0;
    unsigned char b1;
};

TEST(BlueDataToolTest, RawSpeedBytes) {
    const SpeedCase cases[] = {
        {0, 0, 0x80, 0x00},    {2, 150, 0x91, 0x16}, {15, 1023, 0xFF, 0x7F}, {0, 150, 0x81, 0x16},
        {1, 100, 0x88, 0x64},  {1, 200, 0x89, 0x48}, {3, 350, 0x9A, 0x5E},
        // Not clamped: a code of 1024 carries into the channel bits, a channel of 16 wraps byte 0.
        {0, 1024, 0x88, 0x00}, {16, 0, 0x00, 0x00},
        // Negative codes truncate toward zero and wrap modulo 256.
        {0, -1, 0x80, 0xFF},   {0, -129, 0x7F, 0xFF},
    };
    for (const SpeedCase& c : cases) {
        const auto bytes = BlueDataTool::getChar(c.channel, c.value);
        EXPECT_EQ(bytes[0], c.b0) << c.channel << "/" << c.value;
        EXPECT_EQ(bytes[1], c.b1) << c.channel << "/" << c.value;
    }
}

TEST(BlueDataToolTest, CleanRangeHasTopBitOnlyInTheFirstByte) {
    for (int channel = 0; channel < 16; ++channel) {
        for (int value = 0; value < 1024; ++value) {
            const auto bytes = BlueDataTool::getChar(channel, value);
            ASSERT_EQ(bytes[0], 0x80 | channel << 3 | value >> 7);
            ASSERT_EQ(bytes[1], value & 0x7F);
        }
    }
}

}  // namespace
