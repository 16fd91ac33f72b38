/*
 * Checks the XOR check byte of frames and the test of received replies against it. The reply check
 * takes the expected value from byte 3, sets that byte to 0 in the caller's buffer and compares it
 * with the XOR of the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ble/BleMessageDataTool.h"
#include "ble/BleReplyMessageDataTool.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool check(Bytes& frame) {
    return BleReplyMessageDataTool::getInstance()->isReplyMessageDataCheckValueRight(frame.data(),
                                                                                     static_cast<int>(frame.size()));
}

TEST(BleMessageDataToolTest, CheckByteIsTheXorOfTheFirstBytes) {
    const Bytes frame{0x50, 0x02, 0x0A, 0x00, 0xFF, 0x00, 0x01, 0x01, 0x00, 0x0A};
    auto* tool = BleMessageDataTool::getInstance();
    // Step by step: 50, 52, 58, 58, A7, A7, A6, A7, A7, AD in hex.
    EXPECT_EQ(tool->getCheckMessageDataValue(10, frame.data()), 0xAD);
    EXPECT_EQ(tool->getCheckMessageDataValue(1, frame.data()), 0x50);
    EXPECT_EQ(tool->getCheckMessageDataValue(0, frame.data()), 0);
    EXPECT_EQ(tool->getCheckMessageDataValue(-3, frame.data()), 0);
}

TEST(BleReplyMessageDataToolTest, RightCheckLeavesByteThreeAtZero) {
    // Module 1 reports colour 5.
    Bytes frame{0x50, 0x02, 0x0C, 0x5E, 0x00, 0x01, 0x01, 0x01, 0x02, 0x06, 0x05, 0x00};
    // With byte 3 taken as 0, the twelve bytes XOR to 0x5E, the value it carried.
    EXPECT_TRUE(check(frame));
    EXPECT_EQ(frame[3], 0);
    // Checked again with byte 3 at 0 it is wrong (unless the XOR happens to be 0).
    EXPECT_FALSE(check(frame));
}

TEST(BleReplyMessageDataToolTest, WrongCheckIsFalse) {
    Bytes frame{0x50, 0x02, 0x0A, 0x54, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0E};
    // The bytes XOR to 0x55 while byte 3 says 0x54; it is zeroed on a mismatch too.
    EXPECT_FALSE(check(frame));
    EXPECT_EQ(frame[3], 0);
}

TEST(BleReplyMessageDataToolTest, LengthByteBeyondTheReceivedBytesIsFalseAndUntouched) {
    // Says 17 bytes, 12 arrived.
    Bytes frame{0x50, 0x02, 0x11, 0x5E, 0x00, 0x01, 0x01, 0x01, 0x02, 0x06, 0x05, 0x00};
    EXPECT_FALSE(check(frame));
    // The length is tested before byte 3 is cleared, so a refused frame stays as it came.
    EXPECT_EQ(frame[3], 0x5E);
    // The length byte, 2, fits the three bytes received, but the frame has no byte 3 to check.
    Bytes tiny{0x50, 0x02, 0x02};
    EXPECT_FALSE(check(tiny));
    EXPECT_FALSE(BleReplyMessageDataTool::getInstance()->isReplyMessageDataCheckValueRight(nullptr, 10));
}

}  // namespace
