/*
 * Holds a width and height pair with componentwise arithmetic, and converts to and from Vec2,
 * where x is the width and y the height.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// Width and height in points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, so a Vec2 never turns into a Size unnoticed.
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    // Exact float comparison, with no tolerance.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    void setSize(float w, float h) { width = w; height = h; }
    constexpr Vec2 toVec2() const { return {width, height}; }
    constexpr bool isZero() const { return width == 0.0f && height == 0.0f; }

    static const Size ZERO;
};

// Defined after the struct because Size is incomplete inside its own body; inline lets several
// sources include the header.
inline const Size Size::ZERO{0.0f, 0.0f};

}  // namespace engine
