#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A composed GIF picture: width x height 32-bit words, rows top first. A word holds red in bits
// 0-7, green 8-15, blue 16-23 and alpha 24-31, so on the little-endian machines the app runs on
// the bytes lie in memory as red, green, blue, alpha: what an RGBA8888 image takes.
class Bitmap {
public:
    static constexpr uint32_t kTransparentBlack = 0;

    static constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }

    // width x height pixels, contents undefined; false (and an empty bitmap) when either is 0 or
    // less or the memory cannot be had.
    bool allocate(int width, int height);
    // Sizes and pixels present.
    bool valid() const { return width > 0 && height > 0 && pixels != nullptr; }
    // Every pixel; a colour that is not opaque has its red, green and blue scaled by alpha first.
    void fill(uint32_t colour);
    // Fills the rectangle cut at the right and bottom edges.
    void fillRect(int left, int top, int rectWidth, int rectHeight, uint32_t colour);
    uint32_t* pixelAt(int x, int y) const { return pixels.get() + static_cast<size_t>(y) * width + x; }
    // Pixels and sizes change places.
    void swap(Bitmap& other);
    // Copies all of other's pixels; both must have the same size.
    void copyPixelsFrom(const Bitmap& other);
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(pixels.get()); }
    size_t pixelCount() const { return valid() ? static_cast<size_t>(width) * height : 0; }

    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> pixels;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Bitmap words are read as RGBA bytes");
