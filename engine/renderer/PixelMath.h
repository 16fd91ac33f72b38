#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    // over() along a row: d[i] = s[i] over d[i]. Four pixels at a time where SSE2 is there, with the
    // same arithmetic in 16-bit lanes.
    static inline void overRow(uint32_t* d, const uint32_t* s, int n) {
        int i = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i half = _mm_set1_epi16(128);
        auto lanes = [&](__m128i src, __m128i dst) {
            __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha)), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        for (; i + 4 <= n; i += 4) {
            __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i lo = lanes(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
            __m128i hi = lanes(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), src));
        }
#endif
        for (; i < n; ++i) d[i] = over(s[i], d[i]);
    }
    // Every channel of a packed pixel times f / 255, rounded.
    static inline uint32_t scale(uint32_t p, uint32_t f) {
        uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
        uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return rb | ag;
    }
    // Linear blend of two packed pixels, w in 256ths of b: (a x (256 - w) + b x w + 128) / 256 per
    // channel.
    static inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
        uint32_t iw = 256 - w;
        uint32_t rb = ((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8;
        uint32_t ag = ((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u;
        return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
    }
};

}  // namespace engine
