/*
 * Provides 3D vector arithmetic as inline value operations, the base that Quaternion uses for
 * axes, rotated vectors and Euler angles. Operators work component by component and compare
 * exactly.
 */
#pragma once

#include <cmath>

namespace engine {

// A 3D point or vector; also used for Euler angles in degrees.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1). Swapping the operands negates the
    // result, and Quaternion::rotate() relies on this sign for its turning direction.
    constexpr Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    Vec3 getNormalized() const {
        float len = length();
        // A zero vector, or one whose length is NaN, gives the zero vector, so callers that need a
        // unit result must check for it.
        return len > 0.0f ? *this / len : Vec3();
    }
    void normalize() { *this = getNormalized(); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

// Defined outside the struct because Vec3 is still incomplete inside its own body.
inline const Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline const Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};

}  // namespace engine
