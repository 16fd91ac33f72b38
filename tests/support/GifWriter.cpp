/*
 * Encodes pictures to GIF bytes in memory through giflib, and edits the encoded bytes where a test
 * needs a file the encoder wouldn't produce. Encoding appends to a vector through a write
 * callback, and a failure at any stage yields an empty vector, which write() treats as nothing to
 * save. The byte editing walks the GIF block structure to find a frame's descriptor. Two
 * generators supply ready-made pictures.
 */
#include "support/GifWriter.h"

#include <gif_lib.h>

#include <fstream>

namespace testing_support {

namespace {

// UserData is the vector handed to EGifOpen. Returning the full length tells giflib that the write
// succeeded.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// GIF tables hold a power of two of colours, so 5 colours become 8 with the last three black. An
// empty list gives null, meaning no table. The caller frees the result.
ColorMapObject* makeTable(const std::vector<GifWriter::Colour>& colours) {
    if (colours.empty()) return nullptr;
    int count = 2;
    while (count < static_cast<int>(colours.size())) count *= 2;
    std::vector<GifColorType> entries(static_cast<size_t>(count));
    for (size_t i = 0; i < colours.size(); ++i) entries[i] = {colours[i].r, colours[i].g, colours[i].b};
    return GifMakeMapObject(count, entries.data());
}

}  // namespace

std::vector<uint8_t> GifWriter::encode(const Picture& picture) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    bool ok = true;
    ColorMapObject* global = makeTable(picture.globalTable);
    ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, picture.background, global) == GIF_OK;
    // giflib keeps its own copy of the table, so this one can be freed at once; null is accepted.
    GifFreeMapObject(global);
    for (const Frame& frame : picture.frames) {
        if (!ok) break;
        if (frame.control) {
            const int delay = frame.delayCs;
            // Disposal sits above the transparency flag and the delay is little-endian: disposal
            // 2, delay 300 and transparent index 5 give 09 2C 01 05. A negative index means no
            // transparency.
            const GifByteType block[4] = {
                static_cast<GifByteType>((frame.disposal & 7) << 2 | (frame.transparentIndex >= 0 ? 1 : 0)),
                static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>((delay >> 8) & 0xFF),
                static_cast<GifByteType>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0)};
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
        }
        ColorMapObject* local = makeTable(frame.localTable);
        // giflib's encoder forgets to free the previous frame's local table when the next has none.
        if (!local && gif->Image.ColorMap) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local) ==
                       GIF_OK;
        GifFreeMapObject(local);
        std::vector<GifPixelType> row(static_cast<size_t>(frame.width));
        auto putRow = [&](int y) {
            for (int x = 0; x < frame.width; ++x) {
                const size_t at = static_cast<size_t>(y) * frame.width + x;
                // Pixels missing from a short index list are written as colour 0.
                row[static_cast<size_t>(x)] = at < frame.indices.size() ? frame.indices[at] : 0;
            }
            return EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
        };
        // giflib expects interlaced rows in file order. For height 10 the passes send rows 0 8,
        // then 4, then 2 6, then 1 3 5 7 9.
        if (frame.interlaced) {
            static constexpr int kOffsets[] = {0, 4, 2, 1};
            static constexpr int kJumps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4 && ok; ++pass) {
                for (int y = kOffsets[pass]; y < frame.height && ok; y += kJumps[pass]) ok = putRow(y);
            }
        } else {
            for (int y = 0; y < frame.height && ok; ++y) ok = putRow(y);
        }
    }
    // Closing writes the GIF trailer, so a failure here also discards the result.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (!ok) return {};
    return out;
}

// Returns the position of the frame's 0x2C byte, or npos when the data ends or an unknown block
// comes first. A table's size comes from the low three bits of the packed byte: 0x81 means 4
// colours, 12 bytes.
size_t GifWriter::descriptorOffset(const std::vector<uint8_t>& bytes, int index) {
    auto tableBytes = [](uint8_t packed) -> size_t { return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0; };
    // Steps over length-prefixed sub-blocks and their zero terminator: 04 a b c d 00 moves on 6
    // bytes. Truncated data gives an offset past the end, which stops the outer loop.
    auto skipBlocks = [&](size_t at) {
        while (at < bytes.size() && bytes[at] != 0) at += size_t(bytes[at]) + 1;
        return at + 1;
    };
    if (bytes.size() < 13) return std::string::npos;
    size_t at = 13 + tableBytes(bytes[10]);
    int seen = 0;
    while (at < bytes.size()) {
        if (bytes[at] == 0x21) {
            at = skipBlocks(at + 2);
        } else if (bytes[at] == 0x2C && at + 10 <= bytes.size()) {
            if (seen++ == index) return at;
            // Skips the 10-byte descriptor, the local table and the one-byte LZW code size to
            // reach the pixel sub-blocks.
            at = skipBlocks(at + 10 + tableBytes(bytes[at + 9]) + 1);
        } else {
            break;
        }
    }
    return std::string::npos;
}

// Keeps the first 2^bits colours of a frame's local table and rewrites the size field. With 8
// colours and bits 2, 12 of 24 bytes stay and the field goes from 2 to 1. With bits 0 the table
// and its flag both go. Pixel data is untouched, so indices may exceed the shorter table. The
// result is empty if there is no local table or it is already smaller than asked.
std::vector<uint8_t> GifWriter::cutLocalTable(std::vector<uint8_t> bytes, int frame, int bits) {
    const size_t at = descriptorOffset(bytes, frame);
    if (at == std::string::npos || !(bytes[at + 9] & 0x80)) return {};
    const size_t had = size_t(3) << ((bytes[at + 9] & 7) + 1);
    const size_t keep = bits > 0 ? size_t(3) << bits : 0;
    if (keep > had) return {};
    bytes[at + 9] = bits > 0 ? static_cast<uint8_t>((bytes[at + 9] & ~7) | (bits - 1)) : static_cast<uint8_t>(bytes[at + 9] & 0x7F & ~7);
    bytes.erase(bytes.begin() + static_cast<long>(at + 10 + keep), bytes.begin() + static_cast<long>(at + 10 + had));
    return bytes;
}

bool GifWriter::writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool GifWriter::write(const std::string& path, const Picture& picture) {
    const std::vector<uint8_t> bytes = encode(picture);
    return !bytes.empty() && writeBytes(path, bytes);
}

GifWriter::Picture GifWriter::solidFrames(int width, int height, const std::vector<int>& delaysCs) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.globalTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (size_t i = 0; i < delaysCs.size(); ++i) {
        Frame frame;
        frame.width = width;
        frame.height = height;
        frame.delayCs = delaysCs[i];
        // Frames cycle through red, green, blue and white, so the fifth is red again.
        frame.indices.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(i % 4));
        picture.frames.push_back(frame);
    }
    return picture;
}

GifWriter::Picture GifWriter::animation(int width, int height, int frames) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < 256; ++i) {
        picture.globalTable.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    }
    for (int f = 0; f < frames; ++f) {
        Frame frame;
        frame.width = width;
        frame.height = height;
        // Delays repeat as 4, 5 and 6 hundredths of a second.
        frame.delayCs = 4 + f % 3;
        frame.indices.resize(static_cast<size_t>(width) * height);
        // Bands are 8 pixels wide and step up every 16 rows, so x 8, y 16 in frame 0 gets index 2.
        // Each frame shifts them 3 pixels left.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Bands that move from frame to frame, so the encoder has runs and changes to code.
                frame.indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(((x + f * 3) / 8 + y / 16) & 0xFF);
            }
        }
        picture.frames.push_back(frame);
    }
    return picture;
}

}  // namespace testing_support
