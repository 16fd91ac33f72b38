/*
 * Checks the frame codec against byte sequences written out as hex, so a mistake made alike in
 * building and in parsing still shows. One table runs through build and parse, a second damages a
 * good frame and expects a named problem, and a third covers the two-byte speed messages. The
 * layout seen in the tables is 50 02, total length, check byte, target, subject, a constant 01,
 * group, payload length, command, then the payload. The tests turn hex into bytes with bytesOf and
 * compare built bytes through SimFrameDump::hex, so a mismatch prints as readable hex.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/SimFrame.h"
#include "sim/SimFrameDump.h"

namespace {

// Reads hex pairs parted by spaces until extraction fails, so a mistyped token ends the result
// early without an error.
std::vector<uint8_t> bytesOf(const std::string& hex) {
    std::istringstream in(hex);
    std::vector<uint8_t> out;
    // An unsigned is needed here: extracting into a uint8_t would take a single character, '5'
    // instead of 0x50.
    unsigned value = 0;
    while (in >> std::hex >> value) out.push_back(static_cast<uint8_t>(value));
    return out;
}

// One frame in both forms: the fields handed to build and the hex expected of it. The total length
// is 10 plus the payload size, so "colour 5 to 2" has 10 + 2 = 0C. The check byte is the XOR of
// the other bytes: for "query", 50^02^0A^FF^00^01^01^00^01 = A6.
struct FrameCase {
    const char* name;
    uint8_t target, subject, group, command;
    std::vector<uint8_t> payload;
    const char* hex;
};

// Frames of both directions, worked out by hand from the layout and the XOR rule.
const FrameCase kFrames[] = {
    {"reset", 0xFF, 0, 1, 10, {}, "50 02 0A AD FF 00 01 01 00 0A"},
    {"query", 0xFF, 0, 1, 1, {}, "50 02 0A A6 FF 00 01 01 00 01"},
    {"end of setup", 0, 0, 1, 8, {}, "50 02 0A 50 00 00 01 01 00 08"},
    {"serial", 0, 0, 32, 1, {}, "50 02 0A 78 00 00 01 20 00 01"},
    {"version", 0, 0, 32, 3, {}, "50 02 0A 7A 00 00 01 20 00 03"},
    {"controller reset", 0, 0, 32, 9, {}, "50 02 0A 70 00 00 01 20 00 09"},
    {"keep-alive", 0, 0, 2, 13, {}, "50 02 0A 56 00 00 01 02 00 0D"},
    {"read colour 1", 1, 0, 1, 5, {}, "50 02 0A 5C 01 00 01 01 00 05"},
    {"module version 2", 2, 0, 32, 7, {}, "50 02 0A 7C 02 00 01 20 00 07"},
    {"module reset 1", 0, 1, 32, 10, {}, "50 02 0A 72 00 01 01 20 00 0A"},
    {"off check 1", 0, 1, 2, 10, {}, "50 02 0A 50 00 01 01 02 00 0A"},
    {"colour 5 to 2", 2, 0, 2, 1, {5, 0}, "50 02 0C 59 02 00 01 02 02 01 05 00"},
    {"volume 3", 0, 0, 2, 9, {3}, "50 02 0B 51 00 00 01 02 01 09 03"},
    {"tap 1", 1, 0, 2, 10, {}, "50 02 0A 50 01 00 01 02 00 0A"},
    {"assign id 1", 0xFF, 0, 1, 3, {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05, 0x01},
     "50 02 12 A3 FF 00 01 01 08 03 11 09 0C 00 03 04 05 01"},
    {"10002", 0, 0, 1, 2, {0x11, 0x09, 0x0C, 0x00, 0x03, 0x04, 0x05},
     "50 02 11 50 00 00 01 01 07 02 11 09 0C 00 03 04 05"},
    {"10004", 0, 1, 1, 4, {}, "50 02 0A 5D 00 01 01 01 00 04"},
    {"10006", 0, 1, 1, 6, {5, 0}, "50 02 0C 5E 00 01 01 01 02 06 05 00"},
    {"10009", 0, 0, 1, 9, {}, "50 02 0A 51 00 00 01 01 00 09"},
    {"320002", 0, 0, 32, 2, {20, 12, 3, 5, 0, 9, 7}, "50 02 11 77 00 00 01 20 07 02 14 0C 03 05 00 09 07"},
    {"320004", 0, 0, 32, 4, {0, 2, 0, 0}, "50 02 0E 7F 00 00 01 20 04 04 00 02 00 00"},
    {"320008", 0, 1, 32, 8, {1, 0, 0, 0}, "50 02 0E 71 00 01 01 20 04 08 01 00 00 00"},
    {"20014", 0, 0, 2, 14, {}, "50 02 0A 55 00 00 01 02 00 0E"},
};

}  // namespace

TEST(SimFrame, BuildsAndParsesKnownFrames) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> expected = bytesOf(c.hex);
        const std::vector<uint8_t> built = sim::SimFrame::build(c.target, c.subject, c.group, c.command, c.payload);
        EXPECT_EQ(sim::SimFrameDump::hex(built), sim::SimFrameDump::hex(expected));

        sim::SimFrame parsed;
        // The assertion ends the test at a frame that does not parse, since the fields of parsed
        // would then say nothing.
        ASSERT_EQ(sim::SimFrame::parse(expected.data(), expected.size(), parsed), sim::SimMalformed::None);
        EXPECT_EQ(parsed.target, c.target);
        EXPECT_EQ(parsed.subject, c.subject);
        // The key joins group and command in one number: group 32 with command 2 gives 320002,
        // which is how some rows are named.
        EXPECT_EQ(parsed.key(), c.group * 10000 + c.command);
        EXPECT_EQ(parsed.payload, c.payload);
        EXPECT_EQ(parsed.bytes(), expected);
    }
}

TEST(SimFrame, ParseNamesWhatIsWrong) {
    const std::vector<uint8_t> good = bytesOf("50 02 0A A6 FF 00 01 01 00 01");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        sim::SimMalformed problem;
    };
    std::vector<uint8_t> badCheck = good;
    badCheck[3] ^= 0x01;
    // An added zero leaves the XOR as it was, so the length is the one thing wrong here.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);  // length byte says 10, 11 written
    // The check byte goes stale with this change too, so expecting LengthMismatch also fixes the
    // order: length is judged ahead of the check byte.
    std::vector<uint8_t> lyingLength = good;
    lyingLength[2] = 0x12;  // says 18, 10 written
    // The check byte is worked out again after the change, A6 becoming A7, so that only the
    // payload length is at fault.
    std::vector<uint8_t> badPayloadLength = good;
    badPayloadLength[8] = 1;
    badPayloadLength[3] = sim::SimFrame::checkByte(badPayloadLength.data(), badPayloadLength.size());
    // Byte 6 is the constant 01. With 02 in its place the recomputed check byte goes from A6 to
    // A5.
    std::vector<uint8_t> badConstant = good;
    badConstant[6] = 2;
    badConstant[3] = sim::SimFrame::checkByte(badConstant.data(), badConstant.size());
    std::vector<uint8_t> badHeader = good;
    badHeader[1] = 0x03;
    const Case cases[] = {
        {"empty", {}, sim::SimMalformed::TooShort},
        {"nine bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), sim::SimMalformed::TooShort},
        {"header", badHeader, sim::SimMalformed::BadHeader},
        {"trailing byte", longer, sim::SimMalformed::LengthMismatch},
        {"length byte lies", lyingLength, sim::SimMalformed::LengthMismatch},
        {"payload length", badPayloadLength, sim::SimMalformed::PayloadLengthMismatch},
        {"check byte", badCheck, sim::SimMalformed::BadCheck},
        {"constant", badConstant, sim::SimMalformed::BadConstant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimFrame out;
        EXPECT_EQ(sim::SimFrame::parse(c.bytes.data(), c.bytes.size(), out), c.problem);
    }
    sim::SimFrame out;
    // The size claims a full smallest frame, so parse has to look at the pointer before it reads a
    // byte.
    EXPECT_EQ(sim::SimFrame::parse(nullptr, 10, out), sim::SimMalformed::TooShort);
}

// Byte 0 holds a set top bit, four bits of channel and the upper three bits of the code; byte 1
// holds the lower seven. Channel 2 with code 150 gives 80|10|01 = 91 and 150 - 128 = 22, hex 16.
// In the rows, codes above 100 mean the code less 100, so 150 is 50, while code 100 means -100.
TEST(SimFrame, SpeedMessagesDecodeToChannelAndSignedValue) {
    struct Case {
        int channel, code, value;
        const char* hex;
    };
    const Case cases[] = {
        {2, 150, 50, "91 16"},    {0, 0, 0, "80 00"},        {15, 1023, 923, "FF 7F"}, {0, 150, 50, "81 16"},
        {1, 100, -100, "88 64"},  {1, 200, 100, "89 48"},    {3, 350, 250, "9A 5E"},   {4, 101, 1, "A0 65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const std::vector<uint8_t> bytes = bytesOf(c.hex);
        EXPECT_EQ(sim::SimFrameDump::hex(sim::SimFrame::encodeSpeed(c.channel, c.code)), c.hex);
        sim::SimSpeed speed;
        ASSERT_TRUE(sim::SimFrame::decodeSpeed(bytes[0], bytes[1], speed));
        EXPECT_EQ(speed.channel, c.channel);
        EXPECT_EQ(speed.code, c.code);
        EXPECT_EQ(speed.value, c.value);
        EXPECT_EQ(sim::SimFrame::speedCode(c.value), c.code);
    }
    sim::SimSpeed speed;
    EXPECT_FALSE(sim::SimFrame::decodeSpeed(0x00, 0x00, speed));  // byte 0 without its top bit
    EXPECT_FALSE(sim::SimFrame::decodeSpeed(0x80, 0x80, speed));  // byte 1 with its top bit
}
