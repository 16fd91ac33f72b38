#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels as drawing reads and writes them: rows top first, either RGBA with premultiplied alpha
// (4 bytes a pixel) or coverage alone (1 byte a pixel, for glyphs). Files hold straight alpha;
// fromStraight and toStraight convert, with the renderer's rounding (see the folder's README).
class Bitmap {
public:
    enum class Format { RGBA, ALPHA };

    Bitmap() = default;
    // Zeroed: transparent black, or no coverage.
    Bitmap(int width, int height, Format format = Format::RGBA);

    // width x height straight-alpha RGBA pixels, premultiplied on the way in.
    static Bitmap fromStraight(const uint8_t* rgba, int width, int height);
    // Already premultiplied RGBA pixels, copied as they are (a channel above its alpha is lowered to it).
    static Bitmap fromPremultiplied(const uint8_t* rgba, int width, int height);
    // Straight-alpha RGBA into out (width x height x 4 bytes).
    void toStraight(uint8_t* out) const;

    // Half the size, rounded up: each pixel the rounded mean of a 2 x 2 block (an odd last row or
    // column repeats its edge). What a picture drawn below half its size samples from.
    Bitmap halved() const;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::RGBA ? 4 : 1; }
    size_t stride() const { return size_t(width_) * size_t(bytesPerPixel()); }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(words_.data()); }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(words_.data()); }
    uint8_t* row(int y) { return data() + size_t(y) * stride(); }
    const uint8_t* row(int y) const { return data() + size_t(y) * stride(); }
    // RGBA only: a pixel as one word (see PixelMath for the packing).
    uint32_t* pixelRow(int y) { return words_.data() + size_t(y) * size_t(width_); }
    const uint32_t* pixelRow(int y) const { return words_.data() + size_t(y) * size_t(width_); }
    size_t byteSize() const { return size_t(width_) * size_t(height_) * size_t(bytesPerPixel()); }
    // Every alpha 255 (RGBA), so a whole-pixel copy needs no blending. Kept up to date by the
    // factory functions; call refreshOpaque() after writing pixels through data().
    bool isOpaque() const { return opaque_; }
    void refreshOpaque();

private:
    // Words, so RGBA pixels can be read whole; coverage bytes are packed four to a word.
    std::vector<uint32_t> words_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::RGBA;
    bool opaque_ = false;
};

}  // namespace engine
