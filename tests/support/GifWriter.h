#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Writes GIF files through giflib's encoder, so tests, benchmarks and fuzz seeds can make small
// pictures with exactly the frames, tables, disposals and delays a case needs.
class GifWriter {
public:
    struct Colour {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
    };
    struct Frame {
        int left = 0;
        int top = 0;
        int width = 1;
        int height = 1;
        // width x height colour indices, rows top first (interlaced frames are reordered here).
        std::vector<uint8_t> indices;
        bool control = true;  // a graphics control block before the frame
        int delayCs = 0;      // hundredths of a second
        int disposal = 0;
        int transparentIndex = -1;  // -1: no transparency
        bool interlaced = false;
        std::vector<Colour> localTable;  // padded to a power of two
    };
    struct Picture {
        int width = 1;
        int height = 1;
        std::vector<Colour> globalTable;  // empty: none; padded to a power of two
        int background = 0;
        std::vector<Frame> frames;
    };

    // The file's bytes; empty when giflib refuses the picture.
    static std::vector<uint8_t> encode(const Picture& picture);
    static bool write(const std::string& path, const Picture& picture);
    static bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    // --- cuts by hand, for what the encoder will not write
    // Byte offset of frame `index`'s image descriptor (0x2C); npos when the file has no such frame.
    static size_t descriptorOffset(const std::vector<uint8_t>& bytes, int index);
    // The frame's local table cut to its first 2^bits colours, or removed with bits 0; the raster
    // is kept as it was. Empty when the frame or its table is not there.
    static std::vector<uint8_t> cutLocalTable(std::vector<uint8_t> bytes, int frame, int bits);

    // `frames` frames of the whole screen, frame i of colour index i % 4 of a four-colour table
    // (red, green, blue, white), each with its delay in hundredths of a second.
    static Picture solidFrames(int width, int height, const std::vector<int>& delaysCs);
    // Frames over the whole screen with varied indices, as a real animation has, for timing.
    static Picture animation(int width, int height, int frames);
};

}  // namespace testing_support
