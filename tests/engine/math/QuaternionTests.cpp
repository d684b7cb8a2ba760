/*
 * Pins down how the engine's quaternions turn vectors, mostly by rotating known axes and comparing
 * the result with a hand-worked direction. The yaw and Euler tests fix the sign and order
 * conventions, with yaw 90 taking forward to right, and the later tests then use Euler as their
 * yardstick for look rotations, angles and interpolation. Comparisons are made on rotations and
 * not on raw components, because a quaternion and its negation stand for the same turn. Tables mix
 * ordinary values with degenerate ones such as zero vectors, opposite directions and vertical
 * pitch. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestSupport.h"

using engine::Quaternion;
using engine::Vector3;
using mathtest::IsUnit;
using mathtest::SameRotation;
using mathtest::VecNear;

namespace {

// Gives the same rotation with the opposite sign on all four components. The components enter a
// rotation in pairs, so the signs cancel.
Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(QuaternionYaw, EulerYawTurnsForwardIntoRight) {
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(VecNear(Quaternion::Euler(0, -90, 0) * Vector3::forward(), Vector3::left()));
}

TEST(QuaternionYaw, EulerYawMatchesTheYawFormula) {
    const Vector3 points[] = {{0, 0, 1}, {1, 2, 3}, {-4, 0.5f, 0}, {0, -1, -7}};
    // The angles go past a half turn and a full turn on purpose: 719 degrees is two turns less one
    // degree, so it must act like -1.
    for (const float deg : {-135.0f, -30.0f, 12.5f, 45.0f, 90.0f, 180.0f, 200.0f, 719.0f}) {
        for (const Vector3& p : points) {
            EXPECT_TRUE(VecNear(Quaternion::Euler(0, deg, 0) * p, engine::Yaw(p, deg), 1e-5f)) << deg;
            // The axis has length 2, so this also requires AngleAxis to accept an axis that is not
            // unit length.
            EXPECT_TRUE(VecNear(Quaternion::AngleAxis(deg, {0, 2, 0}) * p, engine::Yaw(p, deg), 1e-5f)) << deg;
        }
    }
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
    struct Case {
        Vector3 euler, in, expected;
    };
    // The cases with two non-zero angles tell the orders apart. For {90, 0, 90}, z takes right to
    // up and x then takes up to forward; with x first, right would stay put and z would leave it
    // at up.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},      // roll
        // z first takes right to up, which the yaw leaves alone; y first would give back.
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // x first takes forward to down; the yaw then leaves it alone.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.in, c.expected)) << mathtest::Str(c.euler);
        // The right operand acts first, so the product y * x * z spells out the order z, x, y.
        const Quaternion composed = Quaternion::Euler(0, c.euler.y, 0) * Quaternion::Euler(c.euler.x, 0, 0) *
                                    Quaternion::Euler(0, 0, c.euler.z);
        // One rotated vector cannot reveal an extra turn about that vector, so the whole rotation
        // is compared as well.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed));
    }
}

TEST(QuaternionComposition, ProductAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(10, 70, -20);
    const Quaternion b = Quaternion::Euler(-45, 5, 120);
    const Vector3 v(0.3f, -2, 5);
    // Swapping the operands in either form would give a different vector, since a and b turn about
    // different axes.
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
    EXPECT_TRUE(VecNear(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
    // A non-unit quaternion still inverts.
    const Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
    // With length 2, the conjugate alone would give a product with w = 4. Dividing it by the
    // squared length, 4, brings w back to 1.
    EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
}

TEST(QuaternionEuler, EulerAnglesRoundTripTable) {
    // Ordinary inputs: x within [0, 90) or (270, 360), all angles in [0, 360).
    const Vector3 cases[] = {
        {0, 0, 0},      {10, 20, 30},   {45, 270, 359},  {300, 100, 200}, {89, 10, 20},   {271, 359.5f, 0.5f},
        {0, 180, 0},    {0, 0, 180},    {30, 0, 0},      {0, 90, 0},      {0, 0, 270},    {5, 355, 175},
        {80, 135, 225}, {350, 1, 359},  {0.01f, 0, 0},   {359.99f, 0, 0},
    };
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_TRUE(mathtest::AnglesNear(back, e, 2e-3f)) << mathtest::Str(e);
        for (const float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(QuaternionEuler, OtherInputsGiveTheSameRotationWithAnglesInRange) {
    // At x = 90 yaw and roll turn about the same line, so just their difference counts: (90, 30,
    // 40) equals (90, 350, 0). At x = 270 it is their sum. The -1e-6 angles test the upper bound,
    // because adding 360 to them in float rounds to exactly 360, which is out of range.
    const Vector3 cases[] = {
        {120, 30, 40},  {-30, -60, -90}, {180, 0, 0},   {540, 720, -45}, {-1e-6f, -1e-6f, -1e-6f},
        {90, 30, 0},    {90, 30, 40},    {270, 10, 40}, {-90, 0, 0},     {89.99f, 30, 40},
    };
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 angles = q.EulerAngles();
        // Compares rotations, since the angles may legitimately differ from the input. Near a
        // vertical pitch the sine of x hardly changes, so rounding costs more precision and the
        // tolerance is wider.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.05f)) << mathtest::Str(e);
        for (const float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f) << mathtest::Str(e);
            EXPECT_LT(a, 360.0f) << mathtest::Str(e);
        }
    }
}

TEST(QuaternionLookRotation, ForwardMapsOntoTheDirectionAndUpStaysUp) {
    // Lengths vary and the last direction is close to straight down, but none is exactly vertical,
    // so the up checks below have a definite answer.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {1, 1, 1}, {0.2f, -5, 0.1f}};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * Vector3::forward(), d.Normalized())) << mathtest::Str(d);
        // A level right axis means there is no roll about the view direction.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f) << "no roll for " << mathtest::Str(d);
        // A level right axis would also fit an upside-down result, so the sign of up.y is needed
        // to rule that out.
        EXPECT_GT((q * Vector3::up()).y, 0.0f) << mathtest::Str(d);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    // With right as the up hint, the rotation must carry up onto right while forward stays put,
    // which is a roll of -90.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90)));
}

TEST(QuaternionLookRotation, DegenerateInputsGiveFiniteRotations) {
    struct Case {
        Vector3 forward, up;
    };
    // In these rows up is zero or lies (almost) along forward, so their cross product gives no
    // usable right axis and a fallback is needed. A plain normalise would divide by zero or
    // amplify rounding noise.
    const Case cases[] = {
        {{0, 1, 0}, {0, 1, 0}},   {{0, -1, 0}, {0, 1, 0}}, {{0, 3, 0}, {0, 0.5f, 0}}, {{1, 0, 0}, {0, 0, 0}},
        {{0, 0, 1}, {0, 0, -1}},  {{1, 1e-7f, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << mathtest::Str(c.forward) << " up " << mathtest::Str(c.up);
        // The view direction is still well defined here, so it must be met; the roll is left open.
        EXPECT_TRUE(VecNear(q * Vector3::forward(), c.forward.Normalized()))
            << mathtest::Str(c.forward) << " up " << mathtest::Str(c.up);
    }
    // Without a usable direction the answer is identity, and a length of 1e-7 counts as no
    // direction.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 1e-7f}), Quaternion::Identity());
    // Looking straight up is a pitch with no yaw.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(-90, 0, 0)));
}

TEST(QuaternionFromTo, TakesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths may differ and must not matter. Opposite vectors have a zero cross product, so it
    // offers no axis, and any perpendicular axis will do. The last row is almost opposite, where
    // the cross product is tiny but not zero.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 2}, {0, 0, 5}},
        {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -3, 0}},    {{1, 1, 0}, {-1, -1, 0}},
        {{1, 0, 0}, {-1, 1e-7f, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(VecNear(q * c.from.Normalized(), c.to.Normalized(), 1e-5f))
            << mathtest::Str(c.from) << " -> " << mathtest::Str(c.to);
    }
    // Turning round from a level direction is a half turn about up.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()),
                             Quaternion::Euler(0, 180, 0)));
    // A zero vector has no direction to turn from, so no rotation is made.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::Identity());
}

TEST(QuaternionAngle, AngleTable) {
    struct Case {
        Quaternion a, b;
        float expected;
    };
    const Quaternion y90 = Quaternion::Euler(0, 90, 0);
    // The result lies between 0 and 180, so a yaw of 270 counts as 90 the short way. For the 0.01
    // degree row the dot product is about 1 - 4e-9, which float rounds to 1; an acos of it would
    // return 0 and miss the expected value.
    const Case cases[] = {
        {Quaternion::Identity(), y90, 90},
        {Quaternion::Identity(), Quaternion::Euler(0, 180, 0), 180},
        {Quaternion::Identity(), Quaternion::Euler(0, 270, 0), 90},
        {y90, Negated(y90), 0},
        {Quaternion::Euler(30, 0, 0), Quaternion::Euler(-20, 0, 0), 50},
        {Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0), 0.01f},  // small angles stay accurate
        {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-4f);
        // Swapping the arguments must not change the angle.
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.expected, 1e-4f);
    }
}

TEST(QuaternionEquality, ComparesRotations) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(q, Negated(q));
    // Half of 360 degrees has cosine -1, so this yields w near -1, the negated form of identity.
    // Equality has to ignore the sign.
    EXPECT_EQ(Quaternion::Euler(0, 360, 0), Quaternion::Identity());
    // The two differ by little, with a dot product near 0.99999, so the tolerance of the
    // comparison must stay finer than that.
    EXPECT_NE(Quaternion::Euler(0, 0.5f, 0), Quaternion::Identity());
    // An axis without direction falls back to identity, as does the zero quaternion below, which
    // has no length to divide by.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
    EXPECT_TRUE(IsUnit(Quaternion(1, 2, 3, 4).Normalized()));
}

using Interpolator = Quaternion (*)(const Quaternion&, const Quaternion&, float);

TEST(QuaternionInterpolation, EndpointsMidpointsAndShortestPath) {
    const Quaternion id = Quaternion::Identity();
    const Quaternion y90 = Quaternion::Euler(0, 90, 0);
    struct Case {
        const char* name;
        Interpolator f;
    };
    // Both functions must pass the same checks. At t = 0.5 they agree even though their speeds
    // differ, because the midpoint of the chord normalises to the midpoint of the arc.
    const Case interpolators[] = {{"Slerp", &Quaternion::Slerp}, {"Lerp", &Quaternion::Lerp}};
    for (const Case& i : interpolators) {
        SCOPED_TRACE(i.name);
        EXPECT_TRUE(SameRotation(i.f(id, y90, 0), id));
        EXPECT_TRUE(SameRotation(i.f(id, y90, 1), y90));
        EXPECT_TRUE(SameRotation(i.f(id, y90, -2), id));  // t clamped
        EXPECT_TRUE(SameRotation(i.f(id, y90, 3), y90));
        EXPECT_TRUE(SameRotation(i.f(id, y90, 0.5f), Quaternion::Euler(0, 45, 0)));
        // The sign of the target does not change the path.
        EXPECT_TRUE(SameRotation(i.f(id, Negated(y90), 0.5f), Quaternion::Euler(0, 45, 0)));
        // From 10 to 350 degrees the short way passes through 0.
        EXPECT_TRUE(SameRotation(i.f(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f), id));
        // A straight blend of two unit quaternions is shorter than 1, so this fails if Lerp skips
        // its final normalise.
        EXPECT_TRUE(IsUnit(i.f(Quaternion::Euler(10, 20, 30), Quaternion::Euler(-70, 5, 100), 0.3f)));
    }
    // Slerp moves at constant angular speed; normalised lerp only approximately.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, y90, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // The blend 0.75 * id + 0.25 * y90 normalises to a yaw of about 21.6 degrees, roughly 0.9
    // short of 22.5.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(id, y90, 0.25f), Quaternion::Euler(0, 22.5f, 0)), 0.0f, 2.0f);
    // Without the clamp, t = 2 carries on past the target by the same angle again, to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(id, y90, 2), Quaternion::Euler(0, 180, 0)));
    // Nearly equal inputs take the lerp branch and still land in between.
    const Quaternion tiny = Quaternion::Euler(0, 0.02f, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, tiny, 0.5f), Quaternion::Euler(0, 0.01f, 0), 1e-4f));
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimit) {
    const Quaternion id = Quaternion::Identity();
    const Quaternion y90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(id, y90, 30), Quaternion::Euler(0, 30, 0)));
    // A limit of 120 exceeds the 90 degrees left, so the step ends on the target.
    EXPECT_EQ(Quaternion::RotateTowards(id, y90, 120), y90);  // no overshoot
    EXPECT_EQ(Quaternion::RotateTowards(y90, y90, 5), y90);
    Quaternion q = Quaternion::Euler(0, -100, 20);
    int steps = 0;
    // Two rotations are at most 180 degrees apart, so steps of 10 need about 18 rounds. The cap of
    // 100 turns a step that stalls or circles the target into a failure and not a hang.
    while (q != y90 && steps < 100) {
        q = Quaternion::RotateTowards(q, y90, 10);
        ++steps;
    }
    EXPECT_LT(steps, 100) << "RotateTowards never arrived";
}

}  // namespace
