/*
 * Provides 2D vector arithmetic as small inline value operations, plus named constants for common
 * points. The operators work component by component, and the length, distance and normalising
 * helpers build on one another. Nothing guards against division by zero except getNormalized(),
 * and == compares exactly, so computed values are better compared with fuzzyEquals().
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D point or vector in points (design units).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    void set(float x_, float y_) { x = x_; y = y_; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which also lets it be constexpr; enough for comparing lengths,
    // provided the other side is squared too.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The z component of the 3D cross product: positive when o lies counter-clockwise from this
    // with y up, 0 when the two are parallel. (1, 0) with (0, 1) gives 1, and swapped gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Angle from the positive x axis, in radians.
    float getAngle() const { return std::atan2(y, x); }
    Vec2 getNormalized() const {
        float len = length();
        // A zero vector has no direction and stays zero; a NaN length fails the test too and gives
        // zero.
        return len > 0.0f ? *this / len : Vec2();
    }
    void normalize() { *this = getNormalized(); }
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    // Checks each axis on its own, limit included, so the accepted area is a square and not a
    // circle. A NaN coordinate never matches.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the scalar stand on the left; the member operator covers only the vector on the left.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ONE{1.0f, 1.0f};
// The anchors are fractions of a size, with y growing upwards: 0 is the left or bottom edge, 1 the
// right or top edge.
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

using Point = Vec2;

}  // namespace engine
