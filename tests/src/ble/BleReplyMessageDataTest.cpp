/*
 * Checks that a reply message takes its own copy of a received frame, bounded by both the frame's
 * length byte and the caller's size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ble/BleReplyMessageData.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(BleReplyMessageDataTest, CopiesTheFrameAndReadsItsKey) {
    // Byte 2 is 0x0C, so 12 of these 13 bytes belong to the frame and the final 0xEE is left out.
    Bytes frame{0x50, 0x02, 0x0C, 0x00, 0x00, 0x01, 0x01, 0x01, 0x02, 0x06, 0x05, 0x00, 0xEE};
    BleReplyMessageData reply;
    reply.createMessageData(frame.data(), static_cast<int>(frame.size()));
    // Changes the caller's buffer after the copy; the reply must still hold 0x05.
    frame[10] = 0x09;
    EXPECT_EQ(reply.kind, BleMessageData::kReply);
    EXPECT_EQ(reply.length, 12);
    ASSERT_NE(reply.data, nullptr);
    EXPECT_EQ(reply.data[10], 0x05);
    EXPECT_EQ(reply.group, 1);
    EXPECT_EQ(reply.command, 6);
    EXPECT_EQ(reply.replyKey, 10006);

    const BleReplyMessageData copy = reply;
    EXPECT_NE(copy.data, reply.data);
    EXPECT_EQ(copy.data[10], 0x05);
}

TEST(BleReplyMessageDataTest, NeverCopiesMoreThanTheCallerHas) {
    // Byte 2 claims 17 bytes but 9 are passed, so the length stops at 9.
    const Bytes frame{0x50, 0x02, 0x11, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07};
    BleReplyMessageData reply;
    reply.createMessageData(frame.data(), static_cast<int>(frame.size()));
    EXPECT_EQ(reply.length, 9);
    EXPECT_EQ(reply.replyKey, 0);

    // Reuses the filled object: a null frame must clear the old data, whatever size is given.
    reply.createMessageData(nullptr, 20);
    EXPECT_EQ(reply.length, 0);
    EXPECT_EQ(reply.data, nullptr);
}

}  // namespace
