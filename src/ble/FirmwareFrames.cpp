/*
 * Builds the byte frames of a firmware update and cuts the image into numbered data frames.
 * targetOf picks the group, frame size and target id for a firmware kind, and the other builders
 * take that row. The short frames go through frame, which adds the header and check byte;
 * DataFrames::build writes its headers directly into one shared buffer. The image XOR gathered by
 * build is the value begin and finish take, so build has to run before they can be filled from it.
 */
#include "ble/FirmwareFrames.h"

#include <cstring>

namespace {

// Command bytes, which stand at byte 9 of a frame.
constexpr uint8_t kCheck = 1;
constexpr uint8_t kBegin = 3;
constexpr uint8_t kData = 5;
constexpr uint8_t kFinish = 7;
constexpr uint8_t kRun = 9;
// Bytes 0 to 10 of a data frame: the header and the frame index.
constexpr size_t kDataHeader = 11;

// XORs the eight bytes of a word into one by halving it three times: 0x0102 becomes 0x0103, whose
// low byte 0x03 is 01 ^ 02. The byte order of the machine does not matter.
uint8_t fold(uint64_t wide) {
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    return static_cast<uint8_t>(wide);
}

uint8_t xorOf(const uint8_t* bytes, size_t size) {
    uint64_t wide = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        // memcpy reads the word without requiring bytes + i to be aligned.
        std::memcpy(&word, bytes + i, 8);
        wide ^= word;
    }
    auto x = fold(wide);
    for (; i < size; ++i) x ^= bytes[i];
    return x;
}

// Copies `size` bytes and gives their XOR, in one pass of 32-byte steps: the image goes through
// this once when it is cut into frames.
uint8_t copyXor(uint8_t* to, const uint8_t* from, size_t size) {
    uint64_t a = 0;
    uint64_t b = 0;
    uint64_t c = 0;
    uint64_t d = 0;
    size_t i = 0;
    // Four separate sums avoid a chain from word to word and can be merged afterwards, because XOR
    // does not depend on order. A full piece of 188 bytes takes five of these steps, three 8-byte
    // steps and four single bytes.
    for (; i + 32 <= size; i += 32) {
        uint64_t w[4];
        std::memcpy(w, from + i, sizeof w);
        std::memcpy(to + i, w, sizeof w);
        a ^= w[0];
        b ^= w[1];
        c ^= w[2];
        d ^= w[3];
    }
    uint64_t wide = a ^ b ^ c ^ d;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, from + i, 8);
        std::memcpy(to + i, &w, 8);
        wide ^= w;
    }
    auto x = fold(wide);
    for (; i < size; ++i) {
        to[i] = from[i];
        x ^= from[i];
    }
    return x;
}

std::vector<uint8_t> sizeAndXor(uint32_t size, uint8_t imageXor) {
    // Lowest byte first: a size of 70000 (0x00011170) gives 70 11 01 00, then the XOR.
    return {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 24), imageXor};
}

}  // namespace

size_t FirmwareFrames::Target::frameCount(size_t size) const {
    const size_t per = imageBytesPerFrame();
    // Rounds up: 400 bytes at 188 per frame are 2 full frames and a rest of 24, so 3; an empty
    // image gives 0. frameSize must be above kFrameOverhead, or the divisor is 0 or wraps.
    return size / per + (size % per > 0 ? 1 : 0);
}

FirmwareFrames::Target FirmwareFrames::targetOf(int module) {
    // Starts from the default row, so each case sets just what differs. Kind 1, with 40-byte
    // frames, carries 28 image bytes in each.
    Target t;
    t.module = module;
    switch (module) {
        case 1:
            t.group = 0x10;
            t.frameSize = 40;
            t.targetId = 1;
            t.eventName = "upgrade_bal";
            t.noticeKey = "Update not off2";
            t.resetCommand = 10;
            break;
        case 2:
            t.group = 4;
            break;
        case 3:
            t.noticeKey = "Update not off1";
            break;
        default:
            break;
    }
    return t;
}

uint8_t FirmwareFrames::checkByte(const uint8_t* bytes, size_t size) {
    uint8_t x = xorOf(bytes, size);
    // XORing byte 3 a second time cancels it, so the result is the same whether the check byte has
    // been filled in or not.
    if (size > 3) x ^= bytes[3];
    return x;
}

std::vector<uint8_t> FirmwareFrames::frame(uint8_t targetId, uint8_t group, uint8_t command,
                                           const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> f(kHeaderSize + payload.size());
    f[0] = 0x50;
    f[1] = 0x02;
    // One byte holds the length, so a payload can have at most 245 bytes.
    f[2] = static_cast<uint8_t>(f.size());
    f[4] = targetId;
    f[5] = 0x00;
    f[6] = 0x01;
    f[7] = group;
    f[8] = static_cast<uint8_t>(payload.size());
    f[9] = command;
    std::copy(payload.begin(), payload.end(), f.begin() + kHeaderSize);
    // Last, because the check byte covers all the other bytes.
    f[3] = checkByte(f.data(), f.size());
    return f;
}

std::vector<uint8_t> FirmwareFrames::check(const Target& target, const VersionCode& offered) {
    return frame(target.targetId, target.group, kCheck,
                 {static_cast<uint8_t>(offered.part1), static_cast<uint8_t>(offered.part2),
                  static_cast<uint8_t>(offered.part3), static_cast<uint8_t>(offered.part4)});
}

std::vector<uint8_t> FirmwareFrames::begin(const Target& target, uint32_t size, uint8_t imageXor) {
    return frame(target.targetId, target.group, kBegin, sizeAndXor(size, imageXor));
}

std::vector<uint8_t> FirmwareFrames::finish(const Target& target, uint32_t size, uint8_t imageXor) {
    return frame(target.targetId, target.group, kFinish, sizeAndXor(size, imageXor));
}

std::vector<uint8_t> FirmwareFrames::run(const Target& target) { return frame(target.targetId, target.group, kRun, {}); }

std::vector<uint8_t> FirmwareFrames::reset(uint8_t targetId, uint8_t command) {
    return frame(targetId, kResetGroup, command, {});
}

size_t FirmwareFrames::pieceLength(size_t length, size_t piece) {
    const size_t start = piece * kPieceSize;
    // For a 50-byte frame, pieces 0 to 2 are 20, 20 and 10 long, and piece 3 is 0. The test also
    // keeps the subtraction below from wrapping.
    if (start >= length) return 0;
    return length - start < kPieceSize ? length - start : kPieceSize;
}

std::string FirmwareFrames::hexGroups(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        // The last group keeps its space too: 50 02 becomes "50 02 ".
        text += ' ';
    }
    return text;
}

void FirmwareFrames::DataFrames::clear() {
    // The buffer and its capacity stay, so the next build can reuse them.
    count_ = 0;
    lastLength_ = 0;
    imageXor_ = 0;
    imageSize_ = 0;
}

size_t FirmwareFrames::DataFrames::frameLength(size_t index) const {
    // Expects index below count_; beyond it the full frame size comes back.
    return index + 1 == count_ ? lastLength_ : frameSize_;
}

void FirmwareFrames::DataFrames::build(const Target& target, const uint8_t* image, size_t size) {
    clear();
    frameSize_ = static_cast<size_t>(target.frameSize);
    const size_t per = target.imageBytesPerFrame();
    count_ = target.frameCount(size);
    imageSize_ = static_cast<uint32_t>(size);
    // Without frames, count_ - 1 below would wrap around.
    if (count_ == 0) return;
    // 400 bytes at 188 per frame leave 400 - 376 = 24, so the last frame has 36 bytes and the
    // buffer needs 2 * 200 + 36 = 436.
    const size_t remainder = size - (count_ - 1) * per;
    lastLength_ = remainder + kFrameOverhead;
    const size_t needed = (count_ - 1) * frameSize_ + lastLength_;
    if (needed > capacity_) {
        // Pointers obtained from frame() before this are no longer valid.
        bytes_.reset(new uint8_t[needed]);
        capacity_ = needed;
    }

    uint8_t header[kDataHeader] = {0x50, 0x02, 0, 0, target.targetId, 0x00, 0x01, target.group, 0, kData, 0};
    uint8_t all = 0;
    for (size_t i = 0; i < count_; ++i) {
        const size_t length = frameLength(i);
        uint8_t* f = bytes_.get() + i * frameSize_;
        header[2] = static_cast<uint8_t>(length);
        // Counts the index byte, the image bytes and the trailing XOR: 190 for a 200-byte frame.
        header[8] = static_cast<uint8_t>(length - kHeaderSize);
        // Low 8 bits of the index, so frame 256 carries 0 again.
        header[10] = static_cast<uint8_t>(i);
        std::memcpy(f, header, kDataHeader);
        const uint8_t trailing = copyXor(f + kDataHeader, image + i * per, length - kFrameOverhead);
        f[length - 1] = trailing;
        // The pieces cover the image without overlap, so their XORs combine into that of the whole
        // image.
        all ^= trailing;
        // The image bytes and their XOR cancel: the check byte is the header's own.
        f[3] = header[0] ^ header[1] ^ header[2] ^ header[4] ^ header[5] ^ header[6] ^ header[7] ^ header[8] ^
               header[9] ^ header[10];
    }
    imageXor_ = all;
}
