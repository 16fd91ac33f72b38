#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// PNG files to and from 8-bit RGBA pixels (rows top first, straight alpha), through libpng's
// simplified interface, which reports errors by return value rather than by long jumps.
class PngCodec {
public:
    // Pictures above this many pixels are refused before any memory is taken for them.
    static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

    // Any PNG colour type and depth becomes RGBA8888. False (out untouched) for data libpng
    // rejects, a truncated file, or a picture above kMaxPixels.
    static bool decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);

    // rgba holds width x height x 4 bytes. withAlpha false writes an RGB file (alpha dropped).
    static bool encode(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out);
};

}  // namespace engine
