#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

// A 4 x 4 matrix for column vectors: p' = M p, m[row][column]. A * B applies B first.
// Conventions are in engine/3d/README.md.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr Mat4() = default;

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translation(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    // The quaternion is normalised first; a zero quaternion gives the identity.
    static Mat4 rotation(const Quaternion& q);
    // Perspective projection onto normalised device coordinates -1 .. 1 (z too), looking along -z:
    // vertical field of view in degrees, width / height, near and far plane distances (> 0).
    static Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    // The rotation that turns local -z toward `target - eye` with local y as near `up` as it can;
    // a zero direction, or an up along it, keeps what it can (see README).
    static Mat4 lookAtRotation(const Vec3& eye, const Vec3& target, const Vec3& up);
    // The 2D affine map with z passed through.
    static Mat4 fromAffine(const AffineTransform& t);

    Mat4 operator*(const Mat4& inner) const;
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    // The general inverse; a singular matrix gives `ok` false and the identity.
    Mat4 getInversed(bool* ok = nullptr) const;
    Mat4 getTransposed() const;
    float determinant() const;

    // w = 1, no perspective divide.
    Vec3 transformPoint(const Vec3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // w = 0: no translation.
    Vec3 transformVector(const Vec3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Vec4 transform(const Vec4& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
                m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
    }

    Vec3 getTranslation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // Lengths of the first three columns.
    Vec3 getScale() const;
    Quaternion getRotation() const { return Quaternion::fromMat4(*this); }
    // The xy part as a 2D affine map (what 2D drawing and hit tests use).
    AffineTransform toAffine() const { return {m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3]}; }

    // Row-major doubles, for work that needs more precision than floats keep (a camera's depth).
    void toDoubles(double* out16) const;
    static Mat4 fromDoubles(const double* in16);
    static bool invert(const double* in16, double* out16);
    static void multiply(const double* a16, const double* b16, double* out16);

    // Every element within `tolerance` of the other's.
    bool nearlyEquals(const Mat4& o, float tolerance) const;
};

}  // namespace engine
