/*
 * Pins down the byte layout of the firmware update frames: the control frames, the image cut into
 * data frames, the short pieces they are written in and the settings of each target. Worked frames
 * are compared byte for byte with hex text, while the size cases recompute lengths and check bytes
 * independently and rebuild the image from its frames. Throughout, byte 2 is the frame length,
 * byte 3 the check, byte 8 the payload length, byte 9 the command, and the payload starts at byte
 * 10.
 */
#include "ble/FirmwareFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/CommonManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each pass reads one hex number and moves on by the characters used, which %n reports without
// adding to sscanf's return value. Leading spaces are skipped by %x, and the end of the text makes
// sscanf return something other than 1, which ends the loop.
Bytes hex(const std::string& text) {
    Bytes out;
    unsigned value = 0;
    int used = 0;
    for (const char* p = text.c_str(); std::sscanf(p, "%x%n", &value, &used) == 1; p += used) {
        out.push_back(static_cast<uint8_t>(value));
    }
    return out;
}

Bytes frameAt(const FirmwareFrames::DataFrames& frames, size_t i) {
    return Bytes(frames.frame(i), frames.frame(i) + frames.frameLength(i));
}

// XOR of the whole frame with byte 3 counted as zero, because that is where the result is stored.
// For 50 02 0A 53 00 00 01 03 00 09 the other bytes give 53.
uint8_t bruteCheck(const Bytes& f) {
    uint8_t x = 0;
    for (size_t i = 0; i < f.size(); ++i) x ^= i == 3 ? 0 : f[i];
    return x;
}

// The two targets differ in frame size, 40 bytes against 200, and in target id, 1 against 0, so
// tests that use both cover short and long frames.
const FirmwareFrames::Target kModule = FirmwareFrames::targetOf(1);
const FirmwareFrames::Target kController = FirmwareFrames::targetOf(3);

}  // namespace

TEST(FirmwareFramesTest, TheWorkedFramesByteForByte) {
    EXPECT_EQ(FirmwareFrames::check(kController, CommonManager::getVersionCodeByStr("1.2.3")),
              hex("50 02 0E 5B 00 00 01 03 04 01 00 01 02 03"));
    // The size goes out low byte first: 1000 is 0x3E8, sent as E8 03 00 00, and the last argument
    // follows as the fifth payload byte.
    EXPECT_EQ(FirmwareFrames::begin(kController, 1000, 0x5A), hex("50 02 0F E8 00 00 01 03 05 03 E8 03 00 00 5A"));
    EXPECT_EQ(FirmwareFrames::run(kController), hex("50 02 0A 53 00 00 01 03 00 09"));
    EXPECT_EQ(FirmwareFrames::run(kModule), hex("50 02 0A 41 01 00 01 10 00 09"));
    EXPECT_EQ(FirmwareFrames::reset(kController.targetId, kController.resetCommand),
              hex("50 02 0A 70 00 00 01 20 00 09"));
    EXPECT_EQ(FirmwareFrames::reset(kModule.targetId, kModule.resetCommand), hex("50 02 0A 72 01 00 01 20 00 0A"));
    // Finish carries the begin frame's payload under command 7.
    Bytes finish = FirmwareFrames::finish(kController, 1000, 0x5A);
    EXPECT_EQ(finish[9], 7);
    EXPECT_EQ(Bytes(finish.begin() + 10, finish.end()), hex("E8 03 00 00 5A"));
    EXPECT_EQ(finish[3], bruteCheck(finish));

    Bytes image;
    for (int i = 0; i < 30; ++i) image.push_back(static_cast<uint8_t>(i));
    FirmwareFrames::DataFrames frames;
    // A 40-byte frame spends 12 bytes on its header, index and trailing XOR, which leaves 28 for
    // the image. The 30 bytes are therefore cut into 28 and 2.
    frames.build(kModule, image.data(), image.size());
    ASSERT_EQ(frames.count(), 2u);
    Bytes first = hex("50 02 28 71 01 00 01 10 1E 05 00");
    first.insert(first.end(), image.begin(), image.begin() + 28);
    // The trailing byte is the XOR of the image bytes in this frame, and 0 to 27 cancel out to 0.
    // In the second frame 1C ^ 1D leaves 01.
    first.push_back(0x00);
    EXPECT_EQ(frameAt(frames, 0), first);
    EXPECT_EQ(frameAt(frames, 1), hex("50 02 0E 4C 01 00 01 10 04 05 01 1C 1D 01"));
    EXPECT_EQ(frames.imageXor(), 0x01);
    EXPECT_EQ(frames.imageSize(), 30u);
}

TEST(FirmwareFramesTest, OfferedVersionsAreFourBytesOfEightBits) {
    // Version parts fill the payload from its second byte, and parts not given stay 0, so "2"
    // becomes 00 02 00 00. A part keeps its low eight bits: 300 is 0x12C and is sent as 2C.
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {{"2", "00 02 00 00"}, {"1.2.3", "00 01 02 03"}, {"1.300.2", "00 01 2C 02"}, {"", "00 00 00 00"},
                 {"junk.x.", "00 00 00 00"}};
    for (const auto& c : cases) {
        const Bytes f = FirmwareFrames::check(kModule, CommonManager::getVersionCodeByStr(c.text));
        EXPECT_EQ(Bytes(f.begin() + 10, f.end()), hex(c.bytes)) << c.text;
        EXPECT_EQ(f[3], bruteCheck(f)) << c.text;
        EXPECT_EQ(f[8], 4);
    }
}

TEST(FirmwareFramesTest, ImagesCutIntoFramesAtTheEdgesOfAFrame) {
    for (const FirmwareFrames::Target& target : {kModule, kController}) {
        const size_t p = target.imageBytesPerFrame();
        // The sizes sit just below, at and just above a full frame, where an off-by-one in the
        // cutting would show. One byte too many gives an extra frame of 12 + 1 = 13 bytes, an
        // empty image gives no frames, and 257 frames take the one-byte index past its wrap.
        const struct {
            size_t size;
            size_t frames;
            size_t last;  // length of the last frame
        } cases[] = {{p - 1, 1, p - 1 + 12}, {p, 1, p + 12},         {p + 1, 2, 13},
                     {0, 0, 0},          {256 * p, 256, p + 12}, {256 * p + 1, 257, 13}};
        for (const auto& c : cases) {
            Bytes image(c.size);
            // As 31 is odd, the pattern goes through all 256 byte values before it repeats, so
            // bytes that are lost or out of order spoil the comparison with the rejoined image.
            for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
            FirmwareFrames::DataFrames frames;
            frames.build(target, image.data(), image.size());
            const std::string label = std::to_string(target.module) + ": " + std::to_string(c.size) + " bytes";
            ASSERT_EQ(frames.count(), c.frames) << label;
            EXPECT_EQ(frames.imageSize(), c.size) << label;
            if (c.frames == 0) {
                EXPECT_EQ(frames.imageXor(), 0) << label;
                // With no frames there is no last one to look at, and the unsigned c.frames - 1
                // would wrap.
                continue;
            }
            EXPECT_EQ(frames.frameLength(c.frames - 1), c.last) << label;
            uint8_t trailing = 0;
            uint8_t all = 0;
            Bytes rejoined;
            for (size_t i = 0; i < frames.count(); ++i) {
                const Bytes f = frameAt(frames, i);
                EXPECT_EQ(f[2], f.size());
                EXPECT_EQ(f[3], bruteCheck(f)) << label << " frame " << i;
                EXPECT_EQ(f[4], target.targetId);
                EXPECT_EQ(f[7], target.group);
                EXPECT_EQ(f[8], f.size() - 10);
                EXPECT_EQ(f[9], 5);
                // The index wraps after 255.
                EXPECT_EQ(f[10], static_cast<uint8_t>(i));
                uint8_t own = 0;
                // Starts after the index at byte 10 and stops before the last byte, so only image
                // bytes go into the frame's own XOR.
                for (size_t k = 11; k + 1 < f.size(); ++k) own ^= f[k];
                EXPECT_EQ(f.back(), own);
                trailing ^= f.back();
                rejoined.insert(rejoined.end(), f.begin() + 11, f.end() - 1);
            }
            for (uint8_t b : image) all ^= b;
            EXPECT_EQ(rejoined, image) << label;
            EXPECT_EQ(frames.imageXor(), all) << label;
            // XOR doesn't depend on grouping, so the trailing bytes of all frames combine to the
            // XOR of the whole image.
            EXPECT_EQ(trailing, all) << label;
        }
    }
}

TEST(FirmwareFramesTest, FramesAreWrittenInTwentyBytePieces) {
    // Full pieces of 20 come first and the rest follows: 22 splits into 20 and 2. An exact
    // multiple must not end in an empty piece, so 40 gives two.
    const struct {
        size_t length;
        std::vector<size_t> pieces;
    } cases[] = {{200, std::vector<size_t>(10, 20)}, {40, {20, 20}}, {22, {20, 2}}, {14, {14}}, {20, {20}}};
    for (const auto& c : cases) {
        std::vector<size_t> got;
        for (size_t k = 0; k < FirmwareFrames::pieceCount(c.length); ++k) {
            got.push_back(FirmwareFrames::pieceLength(c.length, k));
        }
        EXPECT_EQ(got, c.pieces) << c.length;
    }
}

TEST(FirmwareFramesTest, TheModuleTable) {
    // Module 7 shares the values of module 3 except for the notice, which it doesn't have. Only
    // module 1 uses the short frames and reset command 10.
    const struct {
        int module;
        int group;
        int frameSize;
        int targetId;
        const char* event;
        const char* notice;
        int reset;
    } rows[] = {{1, 0x10, 40, 1, "upgrade_bal", "Update not off2", 10},
                {2, 0x04, 200, 0, "upgrade_cc", nullptr, 9},
                {3, 0x03, 200, 0, "upgrade_cc", "Update not off1", 9},
                {7, 0x03, 200, 0, "upgrade_cc", nullptr, 9}};
    for (const auto& r : rows) {
        const FirmwareFrames::Target t = FirmwareFrames::targetOf(r.module);
        EXPECT_EQ(t.group, r.group) << r.module;
        EXPECT_EQ(t.frameSize, r.frameSize) << r.module;
        EXPECT_EQ(t.targetId, r.targetId) << r.module;
        EXPECT_STREQ(t.eventName, r.event) << r.module;
        // Compares whether a notice exists before comparing its text, so a row without one also
        // fails if a notice turns up.
        EXPECT_EQ(t.noticeKey == nullptr, r.notice == nullptr) << r.module;
        if (r.notice) {
            EXPECT_STREQ(t.noticeKey, r.notice);
        }
        EXPECT_EQ(t.resetCommand, r.reset) << r.module;
    }
}
