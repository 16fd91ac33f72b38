#pragma once

#include <cstdint>

namespace engine {

// The renderer's 8-bit arithmetic. One rounding everywhere: a product of two 8-bit values is
// divided by 255 and rounded to the nearest (x / 255 never lies half-way for a whole x).
struct PixelMath {
    // round(x / 255) for 0 <= x <= 65535.
    static constexpr uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
    // round(a * b / 255).
    static constexpr uint8_t mul(uint32_t a, uint32_t b) { return uint8_t(div255(a * b)); }
    // round(c * 255 / a), at most 255; 0 for a == 0.
    static constexpr uint8_t unpremultiply(uint32_t c, uint32_t a) {
        if (a == 0) return 0;
        uint32_t v = (c * 255 + a / 2) / a;
        return uint8_t(v > 255 ? 255 : v);
    }
    // Luminance (0.299, 0.587, 0.114 in 256ths: 77, 150, 29), rounded.
    static constexpr uint8_t luminance(uint32_t r, uint32_t g, uint32_t b) {
        return uint8_t((77 * r + 150 * g + 29 * b + 128) >> 8);
    }

    // Premultiplied source over destination, both packed as 0xAABBGGRR (bytes R, G, B, A in
    // memory on a little-endian machine): d' = s + round(d * (255 - s.alpha) / 255) per channel,
    // two channels a multiply.
    static inline uint32_t over(uint32_t s, uint32_t d) {
        uint32_t ia = 255 - (s >> 24);
        uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
        uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return s + (rb | ag);
    }
    // Every channel of a packed pixel times f / 255, rounded.
    static inline uint32_t scale(uint32_t p, uint32_t f) {
        uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
        uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return rb | ag;
    }
};

}  // namespace engine
