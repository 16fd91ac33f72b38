/*
 * Checks matrix and quaternion maths against worked numbers and against each other, so a rotation
 * must give the same vector by either route. Vectors are compared through expectVec within a
 * tolerance; exact equality is kept for results such as an identity returned for unusable input.
 * The expected values also fix the conventions the code relies on: matrices act on column vectors,
 * the right-hand factor of a product acts first, and a quarter turn about y takes x to minus z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"

using engine::AffineTransform;
using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;

namespace {

// The tolerance is absolute and applies to each component, so callers widen it where large factors
// magnify rounding.
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Mat4Test, PerspectiveHasTheWorkedValues) {
    // The angle is the vertical one, in degrees: 1 / tan(30) = 1.7320508, and dividing by 4/3
    // gives 1.2990381 for x. With near 0.1 and far 10000, the depth terms are -10000.1 / 9999.9
    // and -2000 / 9999.9.
    const Mat4 p = Mat4::perspective(60.0f, 4.0f / 3.0f, 0.1f, 10000.0f);
    EXPECT_NEAR(p.m[0][0], 1.2990381f, 1e-6f);
    EXPECT_NEAR(p.m[1][1], 1.7320508f, 1e-6f);
    EXPECT_NEAR(p.m[2][2], -1.0000200f, 1e-6f);
    EXPECT_NEAR(p.m[2][3], -0.2000020f, 1e-6f);
    // This row puts -z into w, so the later division by w shrinks things with distance in front of
    // a camera looking along minus z.
    EXPECT_EQ(p.m[3][2], -1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // The near plane maps to depth -1, the far plane to 1.
    auto depth = [&](float z) {
        engine::Vec4 clip = p.transform({0, 0, z, 1});
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth(-0.1f), -1.0f, 1e-5f);
    EXPECT_NEAR(depth(-10000.0f), 1.0f, 1e-4f);
}

TEST(Mat4Test, QuaternionTurnsTheWorkedVector) {
    // Components are x, y, z, w. Sine and cosine of 45 degrees, half the angle, make a quarter
    // turn about y.
    const Quaternion q(0.0f, 0.7071068f, 0.0f, 0.7071068f);
    expectVec(q.rotate({1, 0, 0}), {0, 0, -1});
    expectVec(Mat4::rotation(q).transformPoint({1, 0, 0}), {0, 0, -1});
    // The axis has length 2 and must be normalized inside, or the result would not be a quarter
    // turn.
    expectVec(Mat4::rotation(Quaternion::fromAxisAngle({0, 2, 0}, 1.5707963f)).transformVector({1, 0, 0}), {0, 0, -1});
}

TEST(Mat4Test, DegenerateInputsGiveTheIdentity) {
    EXPECT_EQ(Mat4::rotation(Quaternion(0, 0, 0, 0)), Mat4::identity());
    EXPECT_EQ(Quaternion::fromAxisAngle({0, 0, 0}, 1.0f), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).getNormalized(), Quaternion::identity());
    // A NaN component would spread to the whole quaternion if it were divided by its length.
    EXPECT_EQ(Quaternion(NAN, 0, 0, 1).getNormalized(), Quaternion::identity());
    // With the x axis squashed to zero there is no rotation left to read.
    EXPECT_EQ(Quaternion::fromMat4(Mat4::scale({0, 1, 1})), Quaternion::identity());
    // Starts as true so that the check below proves getInversed wrote false.
    bool ok = true;
    EXPECT_EQ(Mat4::scale({1, 0, 1}).getInversed(&ok), Mat4::identity());
    EXPECT_FALSE(ok);
    // A quaternion of any length turns as its unit form does.
    expectVec(Quaternion(0, 3, 0, 3).rotate({1, 0, 0}), {0, 0, -1});
}

TEST(Mat4Test, ProductsInversesAndDecomposition) {
    const Quaternion q = Quaternion::fromAxisAngle({1, 2, 3}, 0.7f);
    // Two negative factors leave the determinant positive, which is the case the rotation check
    // further down needs.
    const Vec3 t(10, -20, 30), s(-0.0254f, 0.0254f, -0.0254f);
    // Read from the right: scale, then rotate, then move. The expected values below follow the
    // same order, and transformVector leaves out the move.
    const Mat4 m = Mat4::translation(t) * Mat4::rotation(q) * Mat4::scale(s);
    const Vec3 p(3, 4, 5);
    expectVec(m.transformPoint(p), t + q.rotate({p.x * s.x, p.y * s.y, p.z * s.z}));
    expectVec(m.transformVector(p), q.rotate({p.x * s.x, p.y * s.y, p.z * s.z}));

    bool ok = false;
    const Mat4 inverse = m.getInversed(&ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE((m * inverse).nearlyEquals(Mat4::identity(), 1e-5f));
    // The inverse multiplies by 1 / 0.0254, about 39, and magnifies the rounding error of
    // coordinates near 30, hence the wider tolerance.
    expectVec(inverse.transformPoint(m.transformPoint(p)), p, 1e-3f);

    expectVec(m.getTranslation(), t);
    // Two mirrored axes are a half turn: the rotation read back is q times that turn, a proper
    // rotation, and it rebuilds the matrix with the read scale.
    const Mat4 rebuilt = Mat4::translation(m.getTranslation()) * Mat4::rotation(m.getRotation()) * Mat4::scale(m.getScale());
    EXPECT_TRUE(rebuilt.nearlyEquals(m, 1e-5f));
    // One mirrored axis makes the determinant negative, which no rotation can express. The sign
    // therefore goes to the x scale, -2, and the rotation stays q.
    const Mat4 mirrored = Mat4::rotation(q) * Mat4::scale({-2, 1, 1});
    // Negating x and z is a half turn about y: (x, y, z) goes to (-x, y, -z).
    EXPECT_TRUE(m.getRotation().sameRotation(q * Quaternion::fromAxisAngle({0, 1, 0}, 3.14159265f), 1e-5f));
    EXPECT_TRUE(mirrored.getRotation().sameRotation(q, 1e-5f));
    EXPECT_NEAR(mirrored.getScale().x, -2.0f, 1e-5f);
}

TEST(Mat4Test, AffineEmbeddingKeepsTheMap) {
    const AffineTransform a{0.5f, -0.8f, 0.3f, 1.2f, 100.0f, -7.0f};
    const Mat4 m = Mat4::fromAffine(a);
    const engine::Vec2 p(13, -4);
    const engine::Vec2 expected = a.apply(p);
    // The height 9 must pass through untouched, since a 2D map knows nothing of z.
    expectVec(m.transformPoint({p.x, p.y, 9}), {expected.x, expected.y, 9});
    EXPECT_EQ(m.toAffine(), a);
}

TEST(Mat4Test, LookAtRotationHasTheWorkedRight) {
    // The view direction is (0, 0, 1). Its cross product with up is (-1, 0.01, 0), and dividing by
    // the length 1.00005 gives the right vector expected below.
    const Mat4 r = Mat4::lookAtRotation({0, 0, -200}, {0, 0, 1}, {0.01f, 1, 0.01f});
    expectVec(r.transformVector({1, 0, 0}), {-0.99995f, 0.0099995f, 0}, 1e-6f);
    expectVec(r.transformVector({0, 0, -1}), {0, 0, 1}, 1e-6f);
    // Up along the view still gives a rotation that looks at the target.
    const Mat4 straightDown = Mat4::lookAtRotation({0, 10, 0}, {0, 0, 0}, {0, 1, 0});
    expectVec(straightDown.transformVector({0, 0, -1}), {0, -1, 0});
    // A determinant of 1 rules out a mirrored or scaled result.
    EXPECT_NEAR(straightDown.determinant(), 1.0f, 1e-5f);
    EXPECT_EQ(Mat4::lookAtRotation({1, 1, 1}, {1, 1, 1}, {0, 1, 0}), Mat4::identity());
}

// Euler degrees: clockwise seen from each axis' end, x first, then y, then z.
TEST(Mat4Test, EulerDegreesBothWays) {
    struct Case {
        Vec3 euler;
        Vec3 turned;   // where (1, 0, 0) goes
        Vec3 turnedY;  // where (0, 1, 0) goes
    };
    // The last case fixes the order. With z first, (1, 0, 0) would go to (0, -1, 0) and then to
    // (0, 0, 1), not stay at (0, -1, 0).
    const Case cases[] = {
        {{0, 0, 90}, {0, -1, 0}, {1, 0, 0}},  // the 2D rotation: clockwise on screen
        {{0, 90, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 90}, {0, -1, 0}, {0, 0, -1}},  // x first, then z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        const Quaternion q = Quaternion::fromEulerDegrees(c.euler);
        expectVec(q.rotate({1, 0, 0}), c.turned);
        expectVec(q.rotate({0, 1, 0}), c.turnedY);
    }
    // At y = 90 or -90 the x and z turns share an axis, so different triples describe one
    // rotation. Every case compares rotations; the angles themselves are compared only when y is
    // below 89 in size.
    const Vec3 angles[] = {{10, 20, 30}, {-170, 45, 100}, {0, 0, -45}, {30, 90, 0}, {0, -90, 60}, {179, -89, -179}};
    for (const Vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::fromEulerDegrees(e);
        const Vec3 back = q.toEulerDegrees();
        EXPECT_TRUE(Quaternion::fromEulerDegrees(back).sameRotation(q, 1e-5f));
        if (std::fabs(e.y) < 89.0f) expectVec(back, e, 1e-3f);
    }
    // Angles read back are not the ones put in: 270 returns as the equal turn -90.
    expectVec(Quaternion::fromEulerDegrees({0, 0, 270}).toEulerDegrees(), {0, 0, -90}, 1e-4f);
}

TEST(Mat4Test, AxisAngleAndComposition) {
    Vec3 axis;
    // Without a turn there is no particular axis, so just the angle is checked.
    EXPECT_FLOAT_EQ(Quaternion::identity().toAxisAngle(axis), 0.0f);
    const Quaternion q = Quaternion::fromAxisAngle({0, 0, 5}, 1.0f);
    EXPECT_NEAR(q.toAxisAngle(axis), 1.0f, 1e-6f);
    expectVec(axis, {0, 0, 1});
    // The product applies the right-hand factor first.
    const Quaternion a = Quaternion::fromAxisAngle({0, 1, 0}, 1.5707963f);
    const Quaternion b = Quaternion::fromAxisAngle({1, 0, 0}, 1.5707963f);
    // Here b takes y to z and a then takes z to x. The other order would end at z.
    expectVec((a * b).rotate({0, 1, 0}), a.rotate(b.rotate({0, 1, 0})));
    EXPECT_TRUE((Mat4::rotation(a) * Mat4::rotation(b)).nearlyEquals(Mat4::rotation(a * b), 1e-6f));
    EXPECT_TRUE(q.getInversed().operator*(q).sameRotation(Quaternion::identity(), 1e-6f));
    // Negating all four components describes the same rotation, and negation is exact, so a
    // tolerance of 0 is enough.
    EXPECT_TRUE(q.sameRotation(-q, 0.0f));
}

}  // namespace
