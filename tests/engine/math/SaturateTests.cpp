/*
 * Checks that float and double values convert to int without leaving its range: too large or small
 * clamps to INT_MAX or INT_MIN, and NaN becomes 0. A plain cast of such values is undefined
 * behaviour in C++. One table drives both the truncating and the rounding conversion.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/math/Saturate.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SaturateCase {
    double in;
    int truncated;  // SaturatingInt
    int rounded;    // RoundSaturating (through float)
};

// Halves round away from zero, so -2.5 rounds to -3 but truncates to -2.
const SaturateCase kCases[] = {
    {0.0, 0, 0},
    {2.5, 2, 3},
    {-2.5, -2, -3},
    {2.4, 2, 2},
    {-0.6, 0, -1},
    {16777216.0, 16777216, 16777216},
    {2147483520.0, 2147483520, 2147483520},  // the largest float below 2^31 still fits
    {2147483648.0, INT_MAX, INT_MAX},
    {3e9, INT_MAX, INT_MAX},
    {-2147483648.0, INT_MIN, INT_MIN},
    {-3e9, INT_MIN, INT_MIN},
    {1e38, INT_MAX, INT_MAX},
    {kInf, INT_MAX, INT_MAX},
    {-kInf, INT_MIN, INT_MIN},
    {kNaN, 0, 0},
    {-kNaN, 0, 0},
};

TEST(Saturate, ConversionsNeverLeaveTheIntRange) {
    for (const SaturateCase& c : kCases) {
        const float f = static_cast<float>(c.in);
        EXPECT_EQ(engine::SaturatingInt(c.in), c.truncated) << "double " << c.in;
        EXPECT_EQ(engine::SaturatingInt(f), c.truncated) << "float " << c.in;
        EXPECT_EQ(engine::RoundSaturating(f), c.rounded) << "rounded " << c.in;
    }
}

TEST(Saturate, DoubleKeepsIntsThatFloatCannotHold) {
    EXPECT_EQ(engine::SaturatingInt(2147483647.0), INT_MAX);
    // Passing through float would round this to 2^31 and saturate, one too high.
    EXPECT_EQ(engine::SaturatingInt(2147483646.9), 2147483646);
    EXPECT_EQ(engine::SaturatingInt(-2147483647.5), -2147483647);
}

}  // namespace
