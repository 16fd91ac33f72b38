#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VersionCode.h"

// The frames of a firmware update, written straight to the link outside the send queue: check
// (the offered version), begin (image size and XOR), numbered data frames, finish, run and reset.
// Every frame has the controller's header: 50 02, length, check byte (XOR of the frame with byte 3
// taken as 0), target id, 0, 01, group (0x20 in the reset frame), length - 10, command.
class FirmwareFrames {
public:
    // What a firmware kind decides about its frames: one row of the module table.
    struct Target {
        int module = 0;
        uint8_t group = 3;
        int frameSize = 200;   // of a full data frame
        uint8_t targetId = 0;  // byte 4
        const char* eventName = "upgrade_cc";
        const char* noticeKey = nullptr;  // text key of the screen's notice; none for kind 2
        uint8_t resetCommand = 9;

        // Image bytes a full data frame carries (its header takes 11 bytes, its XOR one).
        size_t imageBytesPerFrame() const { return static_cast<size_t>(frameSize) - kFrameOverhead; }
        // Data frames for an image of `size` bytes.
        size_t frameCount(size_t size) const;
    };

    static constexpr size_t kHeaderSize = 10;
    static constexpr size_t kFrameOverhead = 12;
    static constexpr size_t kPieceSize = 20;
    static constexpr uint8_t kResetGroup = 0x20;

    // Kind 1 (a module), 2 (no opener passes it) and 3 (the controller); any other kind keeps the
    // row's starting values (group 3, 200-byte frames, target 0, "upgrade_cc", no notice).
    static Target targetOf(int module);

    // XOR of the bytes but byte 3.
    static uint8_t checkByte(const uint8_t* bytes, size_t size);
    // The check frame: the version's four numbers, each cut to its low 8 bits.
    static std::vector<uint8_t> check(const Target& target, const VersionCode& offered);
    // Begin (command 3) and finish (command 7): the size, 32-bit little-endian, and the image XOR.
    static std::vector<uint8_t> begin(const Target& target, uint32_t size, uint8_t imageXor);
    static std::vector<uint8_t> finish(const Target& target, uint32_t size, uint8_t imageXor);
    static std::vector<uint8_t> run(const Target& target);
    // Group 0x20 with the given command: 9 for the controller, 10 for a module.
    static std::vector<uint8_t> reset(uint8_t targetId, uint8_t command);

    // The image cut into data frames, kept side by side in one buffer: frame i starts at
    // i * frameSize; all are full but a last one of remainder + 12 bytes.
    class DataFrames {
    public:
        // Replaces the frames with those of `image`; the image XOR is the XOR of all its bytes.
        void build(const Target& target, const uint8_t* image, size_t size);
        void clear();
        size_t count() const { return count_; }
        const uint8_t* frame(size_t index) const { return bytes_.get() + index * frameSize_; }
        size_t frameLength(size_t index) const;
        // Image bytes of frame `index`.
        size_t imageBytes(size_t index) const { return frameLength(index) - kFrameOverhead; }
        uint8_t imageXor() const { return imageXor_; }
        uint32_t imageSize() const { return imageSize_; }

    private:
        // Not cleared before use: every byte is written by build.
        std::unique_ptr<uint8_t[]> bytes_;
        size_t capacity_ = 0;
        size_t count_ = 0;
        size_t frameSize_ = 0;
        size_t lastLength_ = 0;
        uint8_t imageXor_ = 0;
        uint32_t imageSize_ = 0;
    };

    // The 20-byte pieces a frame of `length` bytes is written in: their count, and the length of
    // piece k (the last holds the rest).
    static size_t pieceCount(size_t length) { return (length + kPieceSize - 1) / kPieceSize; }
    static size_t pieceLength(size_t length, size_t piece);

    // "%02x " groups, as the update logs its frames.
    static std::string hexGroups(const uint8_t* bytes, size_t size);

private:
    static std::vector<uint8_t> frame(uint8_t targetId, uint8_t group, uint8_t command,
                                      const std::vector<uint8_t>& payload);
};
