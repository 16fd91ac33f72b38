#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Mat4;

// A rotation as a quaternion (x, y, z, w), right-handed: a positive angle about an axis turns
// counter-clockwise as seen from the axis' positive end. Conventions, the Euler order included, are
// in engine/3d/README.md.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    // A turn of `radians` about `axis` (normalised here); a zero axis gives the identity.
    static Quaternion fromAxisAngle(const Vec3& axis, float radians);
    // The rotation of a matrix whose upper 3 x 3 is a rotation times a scale (the scale is divided
    // out column by column first); a column of length 0 gives the identity.
    static Quaternion fromMat4(const Mat4& m);
    // Euler angles in degrees, each turning clockwise as seen from its axis' positive end, applied
    // x first, then y, then z about the parent's axes. The z angle is the 2D node rotation.
    static Quaternion fromEulerDegrees(const Vec3& degrees);
    // The inverse of fromEulerDegrees: x and z in -180 .. 180, y in -90 .. 90; at y = +-90 the
    // x angle is 0 and z carries the rest.
    Vec3 toEulerDegrees() const;

    // The rotation `this` after `inner` (inner applied first).
    Quaternion operator*(const Quaternion& inner) const;
    constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }
    constexpr Quaternion operator-() const { return {-x, -y, -z, -w}; }

    float length() const;
    constexpr float dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    // Unit length; a zero (or not finite) quaternion becomes the identity.
    Quaternion getNormalized() const;
    void normalize() { *this = getNormalized(); }
    constexpr Quaternion getConjugated() const { return {-x, -y, -z, w}; }
    // The inverse rotation of a unit quaternion.
    Quaternion getInversed() const { return getNormalized().getConjugated(); }

    // Turns a vector (the quaternion is normalised first).
    Vec3 rotate(const Vec3& v) const;
    // The turn's axis (unit) and angle in radians, 0 .. 2 pi; the identity gives (0, 0, 1) and 0.
    float toAxisAngle(Vec3& axis) const;

    // Whether both stand for the same rotation (q or -q) within `tolerance` per component.
    bool sameRotation(const Quaternion& o, float tolerance) const;
};

}  // namespace engine
