/*
 * A byte colour with alpha, convertible from a Color3B plus an alpha and back through rgb().
 */
#pragma once

#include <cstdint>

#include "engine/math/Color3B.h"

namespace engine {

// RGBA colour, one byte per channel; alpha 255 is opaque.
struct Color4B {
    // The default is all zeros, which is transparent black and so not equal to BLACK, whose alpha
    // is 255.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Drops the alpha without blending it into the channels.
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};

}  // namespace engine
