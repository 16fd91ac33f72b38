#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// The formula holds for unit quaternions, hence the normalising. With z = w = 0.7071 and x = y =
// 0, zz and wz are both 1, so m[0][0] is 0, m[0][1] is -1 and m[1][0] is 1: a quarter turn taking
// +x to +y.
Mat4 Mat4::rotation(const Quaternion& quaternion) {
    const Quaternion q = quaternion.getNormalized();
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Mat4 r;
    r.m[0][0] = 1.0f - (yy + zz);
    r.m[0][1] = xy - wz;
    r.m[0][2] = xz + wy;
    r.m[1][0] = xy + wz;
    r.m[1][1] = 1.0f - (xx + zz);
    r.m[1][2] = yz - wx;
    r.m[2][0] = xz - wy;
    r.m[2][1] = yz + wx;
    r.m[2][2] = 1.0f - (xx + yy);
    return r;
}

Mat4 Mat4::perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle and converts it to radians in one step; 90 degrees gives
    // tan(45) = 1, so f is 1.
    const double f = 1.0 / std::tan(double(fieldOfViewDegrees) * 3.14159265358979323846 / 360.0);
    // Negative when far exceeds near. For near 1 and far 3 it is -2, making m[2][2] -2 and m[2][3]
    // -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. Equal planes would divide by zero.
    const double depth = double(nearPlane) - double(farPlane);
    Mat4 r;
    r.m[0][0] = float(f / aspect);
    r.m[1][1] = float(f);
    r.m[2][2] = float((double(farPlane) + nearPlane) / depth);
    r.m[2][3] = float(2.0 * farPlane * nearPlane / depth);
    // Makes w equal to -z, the distance in front of the eye; the identity's 1 at m[3][3] has to be
    // cleared for that.
    r.m[3][2] = -1.0f;
    r.m[3][3] = 0.0f;
    return r;
}

Mat4 Mat4::lookAtRotation(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // Points from the target back to the eye, because local -z is what faces the target.
    Vec3 zAxis = (eye - target).getNormalized();
    if (zAxis == Vec3()) return identity();
    Vec3 xAxis = up.cross(zAxis).getNormalized();
    if (xAxis == Vec3()) {
        // Up along the view: take the parent's axis that lies most across it.
        const float ax = std::fabs(zAxis.x), ay = std::fabs(zAxis.y), az = std::fabs(zAxis.z);
        // Picks the axis with the smallest component along the view, ties favouring y, then x.
        // Looking straight down, zAxis is (0, 1, 0), so x is chosen and xAxis becomes (0, 0, 1).
        const Vec3 other = ay <= ax && ay <= az ? Vec3(0, 1, 0) : (ax <= az ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
        xAxis = other.cross(zAxis).getNormalized();
    }
    // Already of unit length, as both factors are unit vectors at right angles.
    const Vec3 yAxis = zAxis.cross(xAxis);
    Mat4 r;
    // The axes are stored as columns, so the matrix turns local directions into the parent's. The
    // eye's position is not included.
    r.m[0][0] = xAxis.x;
    r.m[1][0] = xAxis.y;
    r.m[2][0] = xAxis.z;
    r.m[0][1] = yAxis.x;
    r.m[1][1] = yAxis.y;
    r.m[2][1] = yAxis.z;
    r.m[0][2] = zAxis.x;
    r.m[1][2] = zAxis.y;
    r.m[2][2] = zAxis.z;
    return r;
}

// The translation goes to the fourth column, not the third as in a 3 x 3 matrix. toAffine reads
// the same six cells, so the pair round-trips exactly.
Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0][0] = t.a;
    r.m[1][0] = t.b;
    r.m[0][1] = t.c;
    r.m[1][1] = t.d;
    r.m[0][3] = t.tx;
    r.m[1][3] = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of this matrix times column j of the other. A translation by 5 times a scale
            // by 2 takes x = 1 to 7.
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
        }
    }
    return r;
}

bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != o.m[i][j]) return false;
        }
    }
    return true;
}

bool Mat4::nearlyEquals(const Mat4& o, float tolerance) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Written as a negated <= so that a NaN difference counts as unequal; a plain > would
            // let it pass.
            if (!(std::fabs(m[i][j] - o.m[i][j]) <= tolerance)) return false;
        }
    }
    return true;
}

Mat4 Mat4::getTransposed() const {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    }
    return r;
}

namespace {

// Cofactors in double: the inverse of a camera's world transform must round-trip points well.
double cofactors(const double* a, double* inv) {
    // Fills inv with the transposed cofactors, not yet divided by the determinant: inv[4] belongs
    // to a[1]. The two arrays must not overlap, since a is read throughout.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant, expanded along the first row from cofactors already computed.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

void copyToDoubles(const Mat4& mat, double* out) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = mat.m[i][j];
    }
}

}  // namespace

bool Mat4::invert(const double* a, double* out) {
    // The local buffer allows a and out to be the same array, and out stays untouched on failure.
    double inv[16];
    const double det = cofactors(a, inv);
    // Rejects an exact zero, an overflow or a NaN. A nearly singular matrix still passes and can
    // give very large elements.
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double scale = 1.0 / det;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * scale;
    return true;
}

void Mat4::multiply(const double* a, const double* b, double* out) {
    // Collected apart from out, so out may be the same array as a or b.
    double r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
        }
    }
    for (int i = 0; i < 16; ++i) out[i] = r[i];
}

void Mat4::toDoubles(double* out) const { copyToDoubles(*this, out); }

Mat4 Mat4::fromDoubles(const double* in) {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = float(in[i * 4 + j]);
    }
    return r;
}

float Mat4::determinant() const {
    double a[16], inv[16];
    copyToDoubles(*this, a);
    return float(cofactors(a, inv));
}

Mat4 Mat4::getInversed(bool* ok) const {
    double a[16], inv[16];
    copyToDoubles(*this, a);
    const bool invertible = invert(a, inv);
    if (ok) *ok = invertible;
    return invertible ? fromDoubles(inv) : identity();
}

Vec3 Mat4::getScale() const {
    Vec3 s;
    float* out[3] = {&s.x, &s.y, &s.z};
    for (int col = 0; col < 3; ++col) {
        *out[col] = std::sqrt(m[0][col] * m[0][col] + m[1][col] * m[1][col] + m[2][col] * m[2][col]);
    }
    const float det3 = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Column lengths cannot show a mirroring, but a negative determinant does. The sign is put on
    // x whichever axis was flipped: a scale of (2, -3, 1) is returned as (-2, 3, 1).
    if (det3 < 0) s.x = -s.x;
    return s;
}

}  // namespace engine
