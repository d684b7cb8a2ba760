/*
 * Pins the results of the engine's scalar math helpers, from rounding and angles to interpolation
 * and trigonometry in degrees. Many tests loop over a table of inputs and print the failing input.
 * EXPECT_EQ marks results that must be exact, while EXPECT_FLOAT_EQ leaves room for a few units in
 * the last place. The tests are independent of one another; the one that changes the
 * floating-point rounding mode puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// Shared by the table test and the rounding mode test, so a new row is checked in both.
struct RoundCase {
    float in;
    float expected;
};

// Money rounds to the nearest whole number with halves to the even neighbour.
const RoundCase kHalfEvenCases[] = {
    {0.0f, 0.0f},          {0.5f, 0.0f},        {1.5f, 2.0f},          {2.5f, 2.0f},
    {3.5f, 4.0f},          {-0.5f, -0.0f},      {-1.5f, -2.0f},        {-2.5f, -2.0f},
    {0.49999997f, 0.0f},   {2.4999998f, 2.0f},  {2.5000002f, 3.0f},    {-2.5000002f, -3.0f},
    {1.2f, 1.0f},          {-1.7f, -2.0f},      {8388607.5f, 8388608.0f}, {8388609.0f, 8388609.0f},
    {-0.2f, -0.0f},        {1e9f, 1e9f},
};

TEST(MathfRounding, RoundHalfEvenTable) {
    for (const RoundCase& c : kHalfEvenCases) {
        const float r = Mathf::RoundHalfEven(c.in);
        EXPECT_EQ(r, c.expected) << "RoundHalfEven(" << c.in << ")";
        // -0.0 equals 0.0 under EXPECT_EQ, so the sign needs its own check: -0.2 must round to
        // -0.0.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << "sign of RoundHalfEven(" << c.in << ")";
        // Keeps the cast of the expected value within the range of int, whose maximum is a little
        // above 2.1e9.
        if (std::fabs(c.in) < 2e9f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << c.in;
        }
    }
}

TEST(MathfRounding, HalfEvenDoesNotDependOnTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // A helper that followed the current mode would turn 0.5 into 1 under FE_UPWARD; the table
        // still demands 0. The loop uses EXPECT, which does not leave the function on failure, so
        // the saved mode gets restored.
        std::fesetround(mode);
        for (const RoundCase& c : kHalfEvenCases) EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.expected) << c.in;
    }
    std::fesetround(saved);
}

TEST(MathfRounding, IntegerConversionsTable) {
    struct Case {
        float in;
        int trunc, floor, ceil;
    };
    // The three conversions part on negative fractions: -2.7 truncates to -2, floors to -3 and has
    // ceiling -2. NaN becomes 0.
    const Case cases[] = {
        {2.7f, 2, 2, 3},     {-2.7f, -2, -3, -2}, {-0.5f, 0, -1, 0}, {0.999f, 0, 0, 1},
        {-0.999f, 0, -1, 0}, {3.0f, 3, 3, 3},     {-3.0f, -3, -3, -3},
        // Out of range saturates instead of being undefined.
        {3e9f, INT_MAX, INT_MAX, INT_MAX}, {-3e9f, INT_MIN, INT_MIN, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::TruncToInt(c.in), c.trunc) << "TruncToInt(" << c.in << ")";
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << "FloorToInt(" << c.in << ")";
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << "CeilToInt(" << c.in << ")";
    }
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfAngles, DeltaAngleTable) {
    struct Case {
        float a, b, expected;
    };
    // The result lies in (-180, 180]. A half turn comes out as +180 from either side, and 0 to 181
    // is shorter backwards, hence -179. For 1080.5 to 0, -1080.5 plus three full turns leaves
    // -0.5.
    const Case cases[] = {
        {0, 90, 90},      {90, 0, -90},        {350, 10, 20},   {10, 350, -20},   {0, 180, 180},
        {180, 0, 180},    {0, -180, 180},      {0, 540, 180},   {0, 181, -179},   {0, 179.5f, 179.5f},
        {-720, 30, 30},   {1080.5f, 0, -0.5f}, {45, 45, 0},     {-90, 90, 180},   {270, -90, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(MathfAngles, LerpAndMoveTowardsAngleCrossZero) {
    // Results are not wrapped back below 360: the short way from 350 to 10 is +20, and half of it
    // gives 360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
    // A step of 30 covers the whole gap of 20, so the target comes back as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(MathfWrapping, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat maps into [0, length), so -1 becomes 359. PingPong climbs and falls with a period of
    // twice the length: 1.5 over length 1 comes back down to 0.5, and 725 over 360 is 5 into the
    // next climb.
    const Case cases[] = {
        {0.5f, 1, 0.5f, 0.5f},  {1.5f, 1, 0.5f, 0.5f}, {2.25f, 1, 0.25f, 0.25f}, {-0.5f, 1, 0.5f, 0.5f},
        {1.0f, 1, 0.0f, 1.0f},  {725, 360, 5, 5},      {-1, 360, 359, 1},        {360, 360, 0, 360},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << "PingPong(" << c.t << ", " << c.length << ")";
    }
    // Just below zero the exact answer rounds to the length itself; it must stay below it.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360), 360.0f);
    EXPECT_GE(Mathf::Repeat(-1e-6f, 360), 0.0f);
    // A length of zero gives 0, not the NaN of a division by zero.
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
}

TEST(MathfInterpolation, LerpInverseLerpSmoothStepAndMoveTowards) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 3), 8);

    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);  // no division by zero

    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.5f), 15);
    // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625 of the span of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.25f), 11.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 7), 20);

    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);  // no overshoot
}

TEST(MathfBasics, SignApproximatelyAndClamp) {
    // Zero of either sign counts as positive, so there is no result of 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);

    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    // The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.001 is too
    // much at 1. Near zero a small fixed allowance remains.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-4f));

    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Acos(1.0000001f), 0.0f);  // rounding past 1 gives 0, not NaN
}

TEST(MathfTrig, DegreeSinCosAreExactAtQuarterTurns) {
    struct Case {
        float degrees, sin, cos;
    };
    const Case cases[] = {{0, 0, 1},   {90, 1, 0},   {180, 0, -1},  {270, -1, 0},
                          {-90, -1, 0}, {450, 1, 0}, {-540, 0, -1}, {720, 0, 1}};
    // Compared exactly, because 90 degrees in radians is not exactly representable and a plain
    // cosine of it would leave a tiny nonzero value.
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::SinDeg(c.degrees), c.sin) << c.degrees;
        EXPECT_EQ(Mathf::CosDeg(c.degrees), c.cos) << c.degrees;
    }
    // 17.25 is exact in binary, so the steps add up without error. None of them lands on a quarter
    // turn, so this loop covers the angles between those in the table.
    for (float d = -400.0f; d <= 400.0f; d += 17.25f) {
        EXPECT_NEAR(Mathf::SinDeg(d), std::sin(d * Mathf::Deg2Rad), 1e-5f) << d;
        EXPECT_NEAR(Mathf::CosDeg(d), std::cos(d * Mathf::Deg2Rad), 1e-5f) << d;
    }
}

}  // namespace
