/*
 * Manages a block of 32-bit pixels. Fills and copies do nothing on an invalid bitmap, which is
 * what a failed allocate leaves.
 */
#include "ui/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

bool Bitmap::allocate(int w, int h) {
    pixels.reset();
    width = height = 0;
    if (w <= 0 || h <= 0) return false;
    // The cast makes the product a size_t; in int, 50000 x 50000 would overflow. The sizes are
    // recorded only once the memory is there.
    pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]);
    if (!pixels) return false;
    width = w;
    height = h;
    return true;
}

namespace {

// Multiplies by alpha and shifts by 8 instead of dividing by 255: red 200 at alpha 128 gives 25600
// >> 8 = 100. Opaque colours return early, since 255 * 255 >> 8 is 254 and would darken them.
uint32_t premultiplied(uint32_t colour) {
    const uint32_t a = colour >> 24;
    if (a == 255) return colour;
    const uint32_t r = ((colour & 0xFF) * a) >> 8;
    const uint32_t g = (((colour >> 8) & 0xFF) * a) >> 8;
    const uint32_t b = (((colour >> 16) & 0xFF) * a) >> 8;
    return r | g << 8 | b << 16 | a << 24;
}

}  // namespace

void Bitmap::fill(uint32_t colour) {
    if (!valid()) return;
    std::fill_n(pixels.get(), pixelCount(), premultiplied(colour));
}

void Bitmap::fillRect(int left, int top, int rectWidth, int rectHeight, uint32_t colour) {
    if (!valid() || left < 0 || top < 0) return;
    const int right = std::min(width, left + rectWidth);
    const int bottom = std::min(height, top + rectHeight);
    const uint32_t value = premultiplied(colour);
    for (int y = top; y < bottom; ++y) {
        // In a bitmap 10 wide, left 8 and rectWidth 5 give right = 10, so two pixels a row. The
        // test keeps std::fill from a backwards range when rectWidth is negative or left lies past
        // the edge.
        if (left < right) std::fill(pixelAt(left, y), pixelAt(right, y), value);
    }
}

void Bitmap::swap(Bitmap& other) {
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(pixels, other.pixels);
}

void Bitmap::copyPixelsFrom(const Bitmap& other) {
    if (!valid() || !other.valid() || other.width != width || other.height != height) return;
    std::memcpy(pixels.get(), other.pixels.get(), pixelCount() * sizeof(uint32_t));
}
