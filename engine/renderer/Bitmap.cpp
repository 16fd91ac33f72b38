/*
 * Converts between straight and premultiplied RGBA, makes half-size copies, and tracks whether an
 * RGBA picture is fully opaque. The constructor clamps the size and zeroes the storage; the
 * factories then fill it through data() and settle opaque_ from the pixels they wrote. Rows follow
 * each other without padding, which lets the conversions run over all pixels in one loop.
 */
#include "engine/renderer/Bitmap.h"

#include <algorithm>

#include "engine/renderer/PixelMath.h"

namespace engine {

Bitmap::Bitmap(int width, int height, Format format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
    // Bytes are rounded up to whole words: a 5 x 1 ALPHA bitmap takes (5 + 3) / 4 = 2 words.
    // Widening to size_t before multiplying keeps large sizes from overflowing int.
    words_.assign((size_t(width_) * size_t(height_) * size_t(bytesPerPixel()) + 3) / 4, 0);
}

Bitmap Bitmap::fromStraight(const uint8_t* rgba, int width, int height) {
    Bitmap out(width, height);
    uint8_t* dst = out.data();
    size_t count = size_t(out.width_) * size_t(out.height_);
    bool opaque = true;
    for (size_t i = 0; i < count; ++i, rgba += 4, dst += 4) {
        uint8_t a = rgba[3];
        if (a == 255) {
            dst[0] = rgba[0];
            dst[1] = rgba[1];
            dst[2] = rgba[2];
        } else {
            opaque = false;
            dst[0] = PixelMath::mul(rgba[0], a);
            dst[1] = PixelMath::mul(rgba[1], a);
            dst[2] = PixelMath::mul(rgba[2], a);
        }
        dst[3] = a;
    }
    // An empty bitmap has no pixel that could clear the flag, so the count does it.
    out.opaque_ = opaque && count > 0;
    return out;
}

Bitmap Bitmap::fromPremultiplied(const uint8_t* rgba, int width, int height) {
    Bitmap out(width, height);
    uint8_t* dst = out.data();
    size_t count = size_t(out.width_) * size_t(out.height_);
    for (size_t i = 0; i < count; ++i, rgba += 4, dst += 4) {
        uint8_t a = rgba[3];
        dst[0] = std::min(rgba[0], a);
        dst[1] = std::min(rgba[1], a);
        dst[2] = std::min(rgba[2], a);
        dst[3] = a;
    }
    out.refreshOpaque();
    return out;
}

void Bitmap::toStraight(uint8_t* out) const {
    size_t count = size_t(width_) * size_t(height_);
    if (format_ == Format::ALPHA) {
        for (size_t i = 0; i < count; ++i, out += 4) {
            // Coverage has no colour of its own, so it goes out as white with the coverage as
            // alpha.
            out[0] = out[1] = out[2] = 255;
            out[3] = data()[i];
        }
        return;
    }
    const uint8_t* src = data();
    for (size_t i = 0; i < count; ++i, src += 4, out += 4) {
        uint8_t a = src[3];
        out[3] = a;
        if (a == 255) {
            out[0] = src[0];
            out[1] = src[1];
            out[2] = src[2];
        } else {
            out[0] = PixelMath::unpremultiply(src[0], a);
            out[1] = PixelMath::unpremultiply(src[1], a);
            out[2] = PixelMath::unpremultiply(src[2], a);
        }
    }
}

Bitmap Bitmap::halved() const {
    if (empty()) return Bitmap(0, 0, format_);
    Bitmap out((width_ + 1) / 2, (height_ + 1) / 2, format_);
    const int bpp = bytesPerPixel();
    for (int y = 0; y < out.height_; ++y) {
        const uint8_t* r0 = row(2 * y);
        const uint8_t* r1 = row(std::min(2 * y + 1, height_ - 1));
        uint8_t* d = out.row(y);
        for (int x = 0; x < out.width_; ++x) {
            size_t x0 = size_t(2 * x) * bpp;
            // A width of 5 gives 3 columns, and the last one reads column min(5, 4) = 4 twice
            // instead of running past the row.
            size_t x1 = size_t(std::min(2 * x + 1, width_ - 1)) * bpp;
            for (int k = 0; k < bpp; ++k) {
                unsigned sum = unsigned(r0[x0 + k]) + r0[x1 + k] + r1[x0 + k] + r1[x1 + k];
                // Adding 2 rounds to nearest: a sum of 3 gives 5 >> 2 = 1, where 3 >> 2 would give
                // 0.
                d[size_t(x) * bpp + k] = uint8_t((sum + 2) >> 2);
            }
        }
    }
    // Four alphas of 255 average to (1020 + 2) >> 2 = 255, so an opaque source stays opaque
    // without a scan.
    out.opaque_ = opaque_;
    return out;
}

void Bitmap::refreshOpaque() {
    if (format_ != Format::RGBA || empty()) {
        opaque_ = false;
        return;
    }
    size_t count = size_t(width_) * size_t(height_);
    for (size_t i = 0; i < count; ++i) {
        // Alpha is the fourth byte of a pixel, which is the top byte of the word on a
        // little-endian machine.
        if ((words_[i] >> 24) != 255) {
            opaque_ = false;
            return;
        }
    }
    opaque_ = true;
}

}  // namespace engine
