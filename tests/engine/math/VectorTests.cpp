/*
 * Checks the 2D and 3D vector operations against hand-worked values, from normalising and cross
 * products to angles, projection and clamped motion. Exact comparison is used where the result
 * must land precisely, such as quarter turns and reached targets, and a tolerance where rounding
 * is expected. The axis tests fix the handedness that yaw and signed angles then follow. A few
 * operators are checked at compile time, so breaking those stops the build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using mathtest::VecNear;

namespace {

// The small operations stay usable in constant expressions.
static_assert(Vector3(1, 2, 3) + Vector3::one() == Vector3(2, 3, 4));
static_assert(2.0f * Vector2(1, -1) - Vector2::right() == Vector2(1, -2));
static_assert(Vector3::Cross(Vector3::up(), Vector3::forward()) == Vector3::right());

TEST(VectorNormalize, ZeroAndTinyVectorsBecomeZero) {
    struct Case {
        Vector3 in, expected;
    };
    // The cut-off applies to the length, not to single components: three components of 5e-6 have
    // length 8.7e-6 and give zero, while 2e-5 is still normalised.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{1e-6f, 0, 0}, {0, 0, 0}},     {{5e-6f, -5e-6f, 5e-6f}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},   {{0, -3, 4}, {0, -0.6f, 0.8f}}, {{1e20f, 0, 0}, {1, 0, 0}},  // squared length overflows float
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(c.in.Normalized(), c.expected)) << mathtest::Str(c.in);
        // The in-place form must agree with the copying one, so both run on the same input.
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(VecNear(v, c.expected)) << "in place: " << mathtest::Str(c.in);
    }
    struct FlatCase {
        Vector2 in, expected;
    };
    // The middle row has length 5e-6 and falls under the cut-off in 2D too.
    const FlatCase flatCases[] = {{{0, 0}, {0, 0}}, {{3e-6f, 4e-6f}, {0, 0}}, {{3, -4}, {0.6f, -0.8f}}};
    for (const FlatCase& c : flatCases) {
        const Vector2 n = c.in.Normalized();
        EXPECT_FLOAT_EQ(n.x, c.expected.x);
        EXPECT_FLOAT_EQ(n.y, c.expected.y);
    }
}

TEST(VectorCross, MatchesTheAxesAndTheYawTurn) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // Swapping the operands flips the sign, so this is the first line's result reversed.
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
}

TEST(VectorYaw, TurnsForwardTowardRight) {
    struct Case {
        float degrees;
        Vector3 expected;
    };
    // Quarter turns are exact, so these compare with ==.
    const Case cases[] = {{0, {0, 0, 1}},    {90, {1, 0, 0}},  {180, {0, 0, -1}}, {270, {-1, 0, 0}},
                          {-90, {-1, 0, 0}}, {450, {1, 0, 0}}, {-360, {0, 0, 1}}};
    // Whole turns drop out: 450 acts like 90, and -360 like 0.
    for (const Case& c : cases) EXPECT_EQ(engine::Yaw(Vector3::forward(), c.degrees), c.expected) << c.degrees;
}

TEST(VectorYaw, FollowsTheFormulaForAnyAngle) {
    const Vector3 points[] = {{1, 2, 3}, {-4, 0.5f, 0}, {0, -1, -7}};
    for (const float deg : {-135.0f, -30.0f, 12.5f, 45.0f, 60.0f, 200.0f, 719.0f}) {
        // The reference is worked out in double, so its own rounding stays well below that of the
        // float result.
        const double t = deg * 3.14159265358979323846 / 180.0;
        for (const Vector3& p : points) {
            // At 90 degrees the formula moves z into x, which takes forward to right. Height is
            // never touched.
            const Vector3 expected(static_cast<float>(p.x * std::cos(t) + p.z * std::sin(t)), p.y,
                                   static_cast<float>(p.z * std::cos(t) - p.x * std::sin(t)));
            EXPECT_TRUE(VecNear(engine::Yaw(p, deg), expected)) << deg << " degrees";
        }
    }
}

TEST(VectorAngle, UnsignedAngleTable) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},          {{0, 0, 1}, {0, 0, -1}, 180},   {{0, 0, 2}, {0, 0, 5}, 0},
        {{1, 1, 0}, {3, 0, 0}, 45},          {{1, 0, 0}, {-1, 1, 0}, 135},
        // Small angles stay accurate (an acos of the dot would lose them).
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f},
        // Either side (almost) zero gives 0.
        {{0, 0, 0}, {1, 0, 0}, 0},           {{1, 0, 0}, {0, 5e-6f, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Vector3::Angle(c.from, c.to), c.expected)
            << mathtest::Str(c.from) << " to " << mathtest::Str(c.to);
        // Dropping z turns some rows into zero vectors, so the 2D result is compared with the 3D
        // angle of the flattened pair and not with the expected column.
        EXPECT_FLOAT_EQ(Vector2::Angle({c.from.x, c.from.y}, {c.to.x, c.to.y}),
                        Vector3::Angle({c.from.x, c.from.y, 0}, {c.to.x, c.to.y, 0}));
    }
    // Joystick thresholds compare against 45 and 90 directly, so these must not be off by a rounding step.
    EXPECT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_EQ(Vector2::Angle({1, 1}, Vector2::right()), 45.0f);
    // Neither vector has unit length, and the right angle must still come out exact.
    EXPECT_EQ(Vector2::Angle({0.3f, 0}, {0, -0.7f}), 90.0f);
}

TEST(VectorAngle, SignedAngles) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);  // counter-clockwise
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
    // The result takes the shorter way round, so this is -135 and not 225.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {-1, -1}), -135);

    const Vector3 up = Vector3::up();
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), up), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), up), -90);
    // Seen from the other side of the plane the same turn runs backwards, so negating the axis
    // negates the angle.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), -up), -90);
    // Ties SignedAngle to Yaw: measuring a yawed forward must return the degrees put in, sign
    // included.
    for (const float deg : {-170.0f, -30.0f, 10.0f, 135.0f})
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), engine::Yaw(Vector3::forward(), deg), up), deg, 1e-4f);
}

TEST(VectorProjection, ProjectAndProjectOnPlane) {
    const Vector3 v(1, 2, 3);
    // The dot product is 10 and the squared length of the normal 25, so the factor is 0.4 and 0.4
    // * 5 gives 2. Dividing by the plain length would give 10.
    EXPECT_TRUE(VecNear(Vector3::Project(v, {0, 5, 0}), {0, 2, 0}));  // normal need not be unit
    EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(v, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(VecNear(Vector3::Project(v, {1, 1, 0}), {1.5f, 1.5f, 0}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // The projection onto a zero normal is zero, so nothing is taken away and v comes back
    // unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
}

TEST(VectorMotion, MoveTowardsClampMagnitudeAndLerp) {
    // The distance is 5, so a step of 2 covers 0.4 of the way: 0.4 * (0, 3, 4).
    EXPECT_TRUE(VecNear(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 2), {0, 1.2f, 1.6f}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5), Vector3(0, 3, 4));  // lands exactly
    // Start and target coincide, so a direction found by dividing by the distance would be 0/0.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), Vector3(1, 1, 1));

    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude({0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    // A vector already shorter than the limit keeps its length and is not stretched to 6.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 6), Vector3(0, 3, 4));
    const Vector2 clamped = Vector2::ClampMagnitude({3, 4}, 1);
    EXPECT_FLOAT_EQ(clamped.x, 0.6f);
    EXPECT_FLOAT_EQ(clamped.y, 0.8f);

    const Vector3 a(0, 0, 0), b(2, 4, 6);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    // The unclamped form extrapolates past b, where Lerp with the same t stops at it.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), Vector3(4, 8, 12));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 3), Vector2(2, 4));

    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
    // Min and Max work per component, so the result can mix both inputs: x and z come from the
    // first, y from the second.
    EXPECT_EQ(Vector3::Min({1, 5, -3}, {2, 0, -1}), Vector3(1, 0, -3));
    EXPECT_EQ(Vector3::Max({1, 5, -3}, {2, 0, -1}), Vector3(2, 5, -1));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
}

}  // namespace
