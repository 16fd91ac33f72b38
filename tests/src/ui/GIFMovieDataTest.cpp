/*
 * Builds small GIF files in memory, decodes them frame by frame and compares the composed
 * pictures, delays and errors with what is expected. Pictures are turned into short strings with
 * one letter a pixel, so a whole animation reads as a list such as "RRRR", "WGGW". Small builder
 * functions describe the input, GifWriter encodes it, and decode() runs the decoder to its end.
 * Some inputs are then altered byte by byte to reach cases a regular file does not have.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/GifWriter.h"
#include "ui/Bitmap.h"
#include "ui/GIFMovieData.h"

namespace {

using testing_support::GifWriter;
using Frame = GifWriter::Frame;
using Picture = GifWriter::Picture;

// The position in this table is the pixel value used throughout the tests: 0 red, 1 green, 2 blue,
// 3 white.
const std::vector<GifWriter::Colour> kRgbw = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// One letter a pixel: R, G, B, W, '.' transparent black, '?' anything else.
char letterOf(uint32_t pixel) {
    switch (pixel) {
        case Bitmap::rgba(255, 0, 0, 255): return 'R';
        case Bitmap::rgba(0, 255, 0, 255): return 'G';
        case Bitmap::rgba(0, 0, 255, 255): return 'B';
        case Bitmap::rgba(255, 255, 255, 255): return 'W';
        case Bitmap::kTransparentBlack: return '.';
        default: return '?';
    }
}

// Rows run from top to bottom with '/' between them, so a 2 x 2 picture reads like "WW/WG".
std::string lettersOf(const Bitmap& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.height; ++y) {
        if (y) out += '/';
        for (int x = 0; x < bitmap.width; ++x) out += letterOf(*bitmap.pixelAt(x, y));
    }
    return out;
}

// Every frame's composed picture, or the decoder's error.
std::vector<std::string> decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr,
                                const GIFMovieData::Limits& limits = GIFMovieData::kLimits) {
    GIFMovieData decoder(limits);
    std::vector<std::string> frames;
    // When opening fails no frame is read, and the result is an empty list along with the error.
    if (decoder.initWithData(bytes.data(), bytes.size())) {
        // A negative index marks the end, whether the frames ran out or one of them was refused,
        // so only the error tells the two apart.
        for (GifFrame frame = decoder.nextFrame(); frame.frameIndex >= 0; frame = decoder.nextFrame()) {
            EXPECT_EQ(frame.frameIndex, static_cast<int>(frames.size()));
            frames.push_back(lettersOf(*frame.bitmap));
        }
        EXPECT_FALSE(decoder.isOpen());
    }
    // Read after the loop, so that it also covers a failure in the middle of the animation.
    if (error) *error = decoder.error();
    return frames;
}

// The indices go row by row, one for each pixel, into the colour table that applies to the frame.
Frame frame(int left, int top, int width, int height, std::vector<uint8_t> indices) {
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices = std::move(indices);
    return f;
}

// Works on its own copy, so one frame can serve several cases; -1 means no transparent index.
Frame with(Frame f, int disposal, int transparentIndex = -1) {
    f.disposal = disposal;
    f.transparentIndex = transparentIndex;
    return f;
}

// The default background 3 is white in kRgbw, which is why untouched pixels show as W in cases
// with a global table.
Picture screen(int width, int height, std::vector<Frame> frames, bool globalTable = true, int background = 3) {
    Picture p;
    p.width = width;
    p.height = height;
    if (globalTable) p.globalTable = kRgbw;
    p.background = background;
    p.frames = std::move(frames);
    return p;
}

TEST(GIFMovieDataTest, ComposesEveryFrameOntoTheOneBefore) {
    Frame local = frame(0, 0, 4, 1, {0, 0, 0, 0});
    local.localTable = kRgbw;
    // Eight rows give each of the four interlace passes something to carry: row 0, then 4, then 2
    // and 6, then 1, 3, 5 and 7.
    Frame interlaced = frame(0, 0, 1, 8, {0, 1, 2, 3, 0, 1, 2, 3});
    interlaced.interlaced = true;
    Frame swapped = frame(0, 0, 4, 1, {0, 1, 2, 3});
    // Indexes 0 to 3 mean blue, white, red, green here; read through the global table the same
    // pixels would give RGBW instead of BWRG.
    swapped.localTable = {{0, 0, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    Frame green = frame(2, 0, 2, 1, {1, 1});
    green.localTable = kRgbw;
    // Uses each index once, so the picture shows where the shortened table ends: 0 and 1 still
    // paint, 2 and 3 leave their pixels transparent black.
    Frame wide = frame(0, 0, 4, 1, {0, 1, 2, 3});
    wide.localTable = kRgbw;
    auto bytes = [](const Picture& p) { return GifWriter::encode(p); };
    // Frame 1 over the whole screen, its local table removed: no file table is left for it.
    auto withoutTable = [&](int transparentIndex) {
        // The pixels are all index 0, so with transparentIndex 1 not one of them is transparent;
        // having a transparent index at all is what keeps the disposal from being skipped.
        return GifWriter::cutLocalTable(bytes(screen(4, 1, {with(local, 2), with(local, 0, transparentIndex)}, false)), 1, 0);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> frames;
    };
    // In the first case red fills the screen, disposal 2 turns it back to white, and green lands
    // on x 1 and 2: WGGW. In the second, green covers x 0 and 1, disposal 3 brings RRRR back, and
    // blue on x 2 and 3 gives RRBB.
    const Case cases[] = {
        {"an opaque first frame starts from the background colour; disposal 2 restores to it",
         bytes(screen(4, 1, {with(frame(0, 0, 4, 1, {0, 0, 0, 0}), 2), frame(1, 0, 2, 1, {1, 1})})), {"RRRR", "WGGW"}},
        {"disposal 3 restores the picture kept before its frame",
         bytes(screen(4, 1, {frame(0, 0, 4, 1, {0, 0, 0, 0}), with(frame(0, 0, 2, 1, {1, 1}), 3), frame(2, 0, 2, 1, {2, 2})})),
         {"RRRR", "GGRR", "RRBB"}},
        {"a transparent first frame starts from transparent black and keeps its transparent pixels",
         bytes(screen(4, 1, {with(frame(0, 0, 4, 1, {0, 1, 0, 1}), 0, 0)})), {".G.G"}},
        {"transparent pixels of a later frame leave what is below",
         bytes(screen(4, 1, {frame(0, 0, 4, 1, {0, 0, 0, 0}), with(frame(0, 0, 4, 1, {2, 1, 2, 1}), 0, 2)})),
         {"RRRR", "RGRG"}},
        {"an opaque frame covering a disposal-2 frame skips the disposal; one without a table is not drawn",
         withoutTable(-1), {"RRRR", "RRRR"}},
        {"a transparent frame over it does not skip the disposal", withoutTable(1), {"RRRR", "...."}},
        {"disposal 2 of a file without a global table restores to transparent black",
         bytes(screen(4, 1, {with(local, 2), green}, false)), {"RRRR", "..GG"}},
        {"a local table wins over the global one", bytes(screen(4, 1, {swapped})), {"BWRG"}},
        {"interlaced rows land in their places", bytes(screen(1, 8, {interlaced})), {"R/G/B/W/R/G/B/W"}},
        {"a frame partly off the screen is cut", bytes(screen(2, 2, {frame(1, 1, 2, 2, {1, 1, 1, 1})})), {"WW/WG"}},
        {"a frame wholly off the screen draws nothing", bytes(screen(2, 1, {frame(5, 3, 1, 1, {1})})), {"WW"}},
        {"a background index past the table leaves the painting colour transparent",
         bytes(screen(4, 1, {frame(1, 0, 1, 1, {1})}, true, 9)), {".G.."}},
        {"an index at or past the table's colour count leaves its pixel",
         GifWriter::cutLocalTable(bytes(screen(4, 1, {wide}, false)), 0, 1), {"RG.."}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        std::string error;
        EXPECT_EQ(decode(c.bytes, &error), c.frames) << c.what;
        // Odd input such as a missing table or a frame off the screen is drawn as far as possible
        // and is not an error.
        EXPECT_EQ(error, "") << c.what;
    }
}

TEST(GIFMovieDataTest, DelaysOfFiftyMillisecondsOrLessPlayAsFifty) {
    // GIF delays are in hundredths of a second: 5 is 50 ms and stays, 0 and 2 are raised to 50, 7
    // becomes 70 and 300 becomes 3000.
    Picture p = GifWriter::solidFrames(1, 1, {0, 2, 5, 7, 300});
    p.frames.push_back(frame(0, 0, 1, 1, {0}));
    // Without its control block the frame has no delay of its own and plays for 50 ms as well.
    p.frames.back().control = false;
    const std::vector<uint8_t> bytes = GifWriter::encode(p);
    GIFMovieData decoder;
    ASSERT_TRUE(decoder.initWithData(bytes.data(), bytes.size()));
    std::vector<int> delays;
    for (GifFrame f = decoder.nextFrame(); f.frameIndex >= 0; f = decoder.nextFrame()) delays.push_back(f.delayMs);
    EXPECT_EQ(delays, (std::vector<int>{50, 50, 50, 70, 3000, 50}));
}

TEST(GIFMovieDataTest, RefusesWhatIsTooLargeBeforeAllocatingIt) {
    // A 4 x 4 picture takes 4 bytes a pixel, 64 in all, so the total of 192 is used up by three.
    const GIFMovieData::Limits small{4096, 8, 3 * 4 * 4 * 4};  // at most three 4 x 4 frames
    auto patched = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        if (at < bytes.size()) bytes[at] = value;
        return bytes;
    };
    Frame bare = frame(0, 0, 1, 1, {1});
    // No control block and no global table keep the frame's descriptor at a fixed place, right
    // after the 13 bytes of header and screen descriptor.
    bare.control = false;
    bare.localTable = kRgbw;
    const std::vector<uint8_t> tiny = GifWriter::encode(screen(4, 4, {bare}, false));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t framesBefore;
    };
    // Byte 6 is the low byte of the screen width. The frame descriptor starts at 13 and holds its
    // width at offsets 5 and 6. In the last case three frames reach the limit exactly and are
    // delivered, and the fourth is refused.
    const Case cases[] = {
        {"a file over the byte limit", std::vector<uint8_t>(4097, 0), 0},
        {"a screen over the side limit", GifWriter::encode(GifWriter::solidFrames(9, 1, {0})), 0},
        {"a screen of width 0", patched(tiny, 6, 0), 0},
        {"a frame wider than the side limit", GifWriter::encode(screen(4, 4, {frame(0, 0, 9, 1, {})})), 0},
        {"a frame of width 0", patched(patched(tiny, 13 + 5, 0), 13 + 6, 0), 0},
        {"frames whose pictures together pass the limit", GifWriter::encode(GifWriter::solidFrames(4, 4, {1, 1, 1, 1, 1})),
         3},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(decode(c.bytes, &error, small).size(), c.framesBefore) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
}

}  // namespace
