/*
 * Builds, combines and reads back rotations held as four floats. The factories turn an axis and
 * angle, a matrix or Euler degrees into a quaternion, and the readers go back to Euler degrees or
 * an axis and angle. The readers, rotate() and sameRotation() pass their input through
 * getNormalized() first, so they accept any length and treat unusable values as the identity. The
 * multiplication does not normalise. Intermediate work is mostly done in double and rounded to
 * float at the end.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mat4.h"

namespace engine {

namespace {

constexpr double kDegrees = 57.29577951308232;

}  // namespace

// The sine is divided by the axis length, which normalises the axis in the same step: axis (0, 0,
// 2) and a quarter turn give s = 0.7071 / 2 and the result (0, 0, 0.7071, 0.7071).
Quaternion Quaternion::fromAxisAngle(const Vec3& axis, float radians) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    // Written as !(length > 0.0) so that a NaN length is caught along with zero.
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(radians)) return identity();
    const double s = std::sin(radians * 0.5) / length;
    return {float(axis.x * s), float(axis.y * s), float(axis.z * s), float(std::cos(radians * 0.5))};
}

Quaternion Quaternion::fromMat4(const Mat4& m) {
    double c[3][3];
    for (int col = 0; col < 3; ++col) {
        const double len = std::sqrt(double(m.m[0][col]) * m.m[0][col] + double(m.m[1][col]) * m.m[1][col] +
                                     double(m.m[2][col]) * m.m[2][col]);
        if (!(len > 0.0) || !std::isfinite(len)) return identity();
        for (int row = 0; row < 3; ++row) c[row][col] = m.m[row][col] / len;
    }
    // A mirror is read as a negative x scale, so what is left is a proper rotation.
    const double det = c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
                       c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
                       c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
    if (det < 0) {
        // Negating column 0 makes the determinant positive; the formulas below hold only for a
        // proper rotation.
        for (auto& row : c) row[0] = -row[0];
    }
    double x, y, z, w;
    const double trace = c[0][0] + c[1][1] + c[2][2];
    // Each branch divides by four times the component it takes from the diagonal, so the branch is
    // picked to keep that component large. A half turn about z has the diagonal (-1, -1, 1) and
    // trace -1; the last branch then gets s = 4, z = 1 and w = 0, where the first would divide by
    // 0.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (c[2][1] - c[1][2]) / s;
        y = (c[0][2] - c[2][0]) / s;
        z = (c[1][0] - c[0][1]) / s;
    } else if (c[0][0] > c[1][1] && c[0][0] > c[2][2]) {
        const double s = std::sqrt(1.0 + c[0][0] - c[1][1] - c[2][2]) * 2.0;
        w = (c[2][1] - c[1][2]) / s;
        x = 0.25 * s;
        y = (c[0][1] + c[1][0]) / s;
        z = (c[0][2] + c[2][0]) / s;
    } else if (c[1][1] > c[2][2]) {
        const double s = std::sqrt(1.0 + c[1][1] - c[0][0] - c[2][2]) * 2.0;
        w = (c[0][2] - c[2][0]) / s;
        x = (c[0][1] + c[1][0]) / s;
        y = 0.25 * s;
        z = (c[1][2] + c[2][1]) / s;
    } else {
        const double s = std::sqrt(1.0 + c[2][2] - c[0][0] - c[1][1]) * 2.0;
        w = (c[1][0] - c[0][1]) / s;
        x = (c[0][2] + c[2][0]) / s;
        y = (c[1][2] + c[2][1]) / s;
        z = 0.25 * s;
    }
    return Quaternion(float(x), float(y), float(z), float(w)).getNormalized();
}

Quaternion Quaternion::fromEulerDegrees(const Vec3& degrees) {
    // Clockwise angles are right-handed turns by the negated angle: half angles of -angle.
    const double hx = -degrees.x / kDegrees * 0.5;
    const double hy = -degrees.y / kDegrees * 0.5;
    const double hz = -degrees.z / kDegrees * 0.5;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    // qz * qy * qx: x applied first.
    return {float(sx * cy * cz - cx * sy * sz), float(cx * sy * cz + sx * cy * sz),
            float(cx * cy * sz - sx * sy * cz), float(cx * cy * cz + sx * sy * sz)};
}

Vec3 Quaternion::toEulerDegrees() const {
    const Quaternion q = getNormalized();
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // The entries of R = Rz(c) Ry(b) Rx(a) that the angles come from.
    const double r20 = 2.0 * (x * z - w * y);
    double a, b, c;
    // Near y = +-90 the x and z turns share one axis and both atan2 calls would get arguments
    // close to 0. The other branch fixes x at 0 and gives z the combined turn: (30, 90, 0) comes
    // back as (0, 90, 30).
    if (std::fabs(r20) < 0.9999995) {
        b = std::asin(-r20);
        a = std::atan2(2.0 * (y * z + w * x), 1.0 - 2.0 * (x * x + y * y));
        c = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (y * y + z * z));
    } else {
        b = r20 < 0 ? 1.5707963267948966 : -1.5707963267948966;
        a = 0.0;
        const double r01 = 2.0 * (x * y - w * z);
        const double r11 = 1.0 - 2.0 * (x * x + z * z);
        c = std::atan2(-r01, r11);
    }
    // The negation undoes the one in fromEulerDegrees.
    return {float(-a * kDegrees), float(-b * kDegrees), float(-c * kDegrees)};
}

// Operand order matters, and the lengths multiply, so long chains of products drift from unit
// length unless normalised.
Quaternion Quaternion::operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
}

float Quaternion::length() const {
    return float(std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w));
}

Quaternion Quaternion::getNormalized() const {
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (!(len > 0.0) || !std::isfinite(len)) return identity();
    // Returning early keeps an exact unit quaternion bit for bit.
    if (len == 1.0) return *this;
    return {float(x / len), float(y / len), float(z / len), float(w / len)};
}

// Gets q * v * conjugate(q) from two cross products, as v + 2w(u x v) + 2u x (u x v), which holds
// only for a unit q.
Vec3 Quaternion::rotate(const Vec3& v) const {
    const Quaternion q = getNormalized();
    const Vec3 u(q.x, q.y, q.z);
    const Vec3 t = u.cross(v) * 2.0f;
    return v + t * q.w + u.cross(t);
}

float Quaternion::toAxisAngle(Vec3& axis) const {
    Quaternion q = getNormalized();
    const double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // With no vector part the axis is undefined, so a fixed one is returned; w = -1 also lands
    // here and gives angle 0.
    if (s < 1e-12) {
        axis = Vec3(0, 0, 1);
        return 0.0f;
    }
    axis = Vec3(float(q.x / s), float(q.y / s), float(q.z / s));
    // s is not negative, so atan2 lies in 0 .. pi; a negative w gives an angle above pi.
    return float(2.0 * std::atan2(s, double(q.w)));
}

bool Quaternion::sameRotation(const Quaternion& o, float tolerance) const {
    const Quaternion a = getNormalized();
    // q and -q are the same rotation, so o is flipped onto the same side as a before the
    // components are compared.
    const Quaternion b = o.getNormalized().dot(a) < 0 ? -o.getNormalized() : o.getNormalized();
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

}  // namespace engine
