// The engine's own transcendental functions: exact bits on hard inputs, the C library's special
// values, accuracy against long double, and one hash that pins every bit on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/math/PortableMath.h"

namespace {

using engine::PortableMath;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Copies the bytes because reading a double through an integer pointer would be undefined
// behaviour.
std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// %a prints the exact value in hexadecimal, so a value from a failure message can be compared with
// the tables digit for digit.
std::string Hex(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

// Same value including the sign of zero; any NaN matches any NaN.
::testing::AssertionResult SameDouble(double actual, double expected) {
    // NaN is tested first because it has many bit patterns. Comparing bits afterwards tells 0.0
    // from -0.0, which == would not.
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    if (Bits(actual) == Bits(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Hex(actual) << " instead of " << Hex(expected);
}

using Unary = double (*)(double);
// Lets a table row name its function as text, which then also appears in the failure message. at()
// throws for a name that is not in the map. The pointer type picks the double version wherever a
// name is overloaded.
const std::map<std::string, Unary>& Unaries() {
    static const std::map<std::string, Unary> m = {
        {"Sin", &PortableMath::Sin},   {"Cos", &PortableMath::Cos},   {"Tan", &PortableMath::Tan},
        {"Atan", &PortableMath::Atan}, {"Asin", &PortableMath::Asin}, {"Acos", &PortableMath::Acos},
        {"Exp", &PortableMath::Exp},   {"Exp2", &PortableMath::Exp2}, {"Log", &PortableMath::Log},
        {"Log2", &PortableMath::Log2},
    };
    return m;
}

// Rows for results that must match in every bit, including the sign of zero; a NaN in expected
// accepts any NaN.
struct UnaryCase {
    const char* fn;
    double x;
    double expected;
};

struct RoundedCase {
    const char* fn;
    double x;
    double expected;
    int ulps;  // how far from the correctly rounded result it may land
};

// Within one ulp either side (0 ulps: the same bits).
::testing::AssertionResult NearDouble(double actual, double expected, int ulps) {
    // SameDouble also takes over when a NaN is expected, because no == below could accept one.
    if (ulps == 0 || std::isnan(expected)) return SameDouble(actual, expected);
    // nextafter gives the double on either side of expected. Any nonzero ulps means this one step,
    // so a row asking for 2 would get no wider margin.
    if (actual == expected || actual == std::nextafter(expected, kInf) || actual == std::nextafter(expected, -kInf)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Hex(actual) << " is not within an ulp of " << Hex(expected);
}

// Correctly rounded results (computed at 400 bits): angles a hair off multiples of pi/2 up to
// k = 2^20 - 1, where the reduction cancels most bits; tiny, huge and denormal arguments.
// Tan divides a sine by a cosine and may land one ulp off.
const RoundedCase kRounded[] = {
        {"Sin", 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0},
        {"Cos", 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 0},
        {"Sin", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, 0},
        {"Cos", 0x1.921fb54442d18p+1, -0x1.0000000000000p+0, 0},
        {"Sin", 0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, 0},
        {"Cos", 0x1.2d97c7f3321d2p+2, -0x1.a79394c9e8a0ap-53, 0},
        {"Sin", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0},
        {"Cos", 0x1.921fb54442d18p+2, 0x1.0000000000000p+0, 0},
        {"Sin", 0x1.5fdbbe9bba775p+3, -0x1.0000000000000p+0, 0},
        {"Cos", 0x1.5fdbbe9bba775p+3, -0x1.ee2c2d963a10cp-52, 0},
        {"Sin", 0x1.3a28c59d5433bp+7, 0x1.1b19140c0c0d5p-50, 0},
        {"Cos", 0x1.3a28c59d5433bp+7, 0x1.0000000000000p+0, 0},
        {"Sin", 0x1.88b2f704a940ap+10, 0x1.2c3beb21e1e21p-44, 0},
        {"Cos", 0x1.88b2f704a940ap+10, 0x1.0000000000000p+0, 0},
        {"Sin", 0x1.921fb54442d18p+16, -0x1.1a62633145c07p-38, 0},
        {"Cos", 0x1.921fb54442d18p+16, 0x1.0000000000000p+0, 0},
        {"Sin", 0x1.921fe788397a1p+19, 0x1.0000000000000p+0, 0},
        {"Cos", 0x1.921fe788397a1p+19, -0x1.9e22f304dbb2dp-36, 0},
        {"Sin", 0x1.3bd3251c16c45p+20, -0x1.0000000000000p+0, 0},
        {"Cos", 0x1.3bd3251c16c45p+20, 0x1.e1adb8cf74f34p-34, 0},
        {"Sin", 0x1.7f7ec53a8d491p+20, -0x1.eacd7c60e9693p-34, 0},
        {"Cos", 0x1.7f7ec53a8d491p+20, 0x1.0000000000000p+0, 0},
        {"Sin", 0x1.921f9c22477d4p+20, -0x1.0000000000000p+0, 0},
        {"Cos", 0x1.921f9c22477d4p+20, -0x1.e38a3163f1ab3p-39, 0},
        {"Sin", 0x1.86a0000000000p+16, 0x1.24daa9c527e96p-5, 0},
        {"Cos", 0x1.86a0000000000p+16, -0x1.ffac3841b3da7p-1, 0},
        {"Tan", 0x1.86a0000000000p+16, -0x1.250a9d503313dp-5, 1},
        {"Sin", -0x1.81cd6c8b43958p+13, 0x1.687d5890974a5p-1, 0},
        {"Cos", -0x1.81cd6c8b43958p+13, 0x1.6b94c3bbe24b8p-1, 0},
        {"Tan", -0x1.81cd6c8b43958p+13, 0x1.fba5836323a4ep-1, 1},
        {"Sin", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0},
        {"Cos", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1, 0},
        {"Tan", 0x1.921fb54442d18p-1, 0x1.fffffffffffffp-1, 1},
        {"Sin", 0x1.0000000000000p-1, 0x1.eaee8744b05f0p-2, 0},
        {"Cos", 0x1.0000000000000p-1, 0x1.c1528065b7d50p-1, 0},
        {"Tan", 0x1.0000000000000p-1, 0x1.17b4f5bf3474ap-1, 1},
        {"Sin", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0},
        {"Cos", 0x1.56e1fc2f8f359p-997, 0x1.0000000000000p+0, 0},
        {"Tan", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 1},
        {"Sin", 0x1.8000000000000p+1, 0x1.210386db6d55bp-3, 0},
        {"Cos", 0x1.8000000000000p+1, -0x1.fae04be85e5d2p-1, 0},
        {"Tan", 0x1.8000000000000p+1, -0x1.23ef71254b86fp-3, 1},
        {"Atan", 0x1.b7cdfd9d7bdbbp-34, 0x1.b7cdfd9d7bdbbp-34, 0},
        {"Atan", 0x1.999999999999ap-4, 0x1.983e282e2cc4dp-4, 0},
        {"Atan", 0x1.0000000000000p-1, 0x1.dac670561bb4fp-2, 0},
        {"Atan", 0x1.0000000000000p+0, 0x1.921fb54442d18p-1, 0},
        {"Atan", 0x1.0000000000000p+1, 0x1.1b6e192ebbe44p+0, 0},
        {"Atan", 0x1.44ccccccccccdp+3, 0x1.78fbbac2e1e45p+0, 0},
        {"Atan", 0x1.2a05f20000000p+33, 0x1.921fb543d4de0p+0, 0},
        {"Atan", -0x1.8000000000000p+1, -0x1.3fc176b7a8560p+0, 0},
        {"Asin", 0x1.0000000000000p-1, 0x1.0c152382d7366p-1, 0},
        {"Acos", 0x1.0000000000000p-1, 0x1.0c152382d7366p+0, 0},
        {"Asin", -0x1.0000000000000p-1, -0x1.0c152382d7366p-1, 0},
        {"Acos", -0x1.0000000000000p-1, 0x1.0c152382d7366p+1, 0},
        {"Asin", 0x1.ffffde7210be9p-1, 0x1.91c306b2c13adp+0, 0},
        {"Acos", 0x1.ffffde7210be9p-1, 0x1.72ba46065af16p-10, 0},
        {"Asin", 0x1.5798ee2308c3ap-27, 0x1.5798ee2308c3ap-27, 0},
        {"Acos", 0x1.5798ee2308c3ap-27, 0x1.921fb5194fb3cp+0, 0},
        {"Asin", -0x1.6a09e667f3bcdp-1, -0x1.921fb54442d19p-1, 0},
        {"Acos", -0x1.6a09e667f3bcdp-1, 0x1.2d97c7f3321d2p+1, 0},
        {"Log2", 0x1.0000000000000p-1, -0x1.0000000000000p+0, 0},
        {"Log", 0x1.0000000000000p-1, -0x1.62e42fefa39efp-1, 0},
        {"Log2", 0x1.56e1fc2f8f359p-997, -0x1.f24a09f1a8b89p+9, 0},
        {"Log", 0x1.56e1fc2f8f359p-997, -0x1.5963447f87fb5p+9, 0},
        {"Log2", 0x1.0000000000001p+0, 0x1.71547652b82fdp-52, 0},
        {"Log", 0x1.0000000000001p+0, 0x1.fffffffffffffp-53, 0},
        {"Log2", 0x0.0000000000001p-1022, -0x1.0c80000000000p+10, 0},
        {"Log", 0x0.0000000000001p-1022, -0x1.74385446d71c3p+9, 0},
        {"Log2", 0x1.4000000000000p+3, 0x1.a934f0979a371p+1, 0},
        {"Log", 0x1.4000000000000p+3, 0x1.26bb1bbb55516p+1, 0},
        {"Log2", 0x1.7e43c8800759cp+996, 0x1.f24a09f1a8b89p+9, 0},
        {"Log", 0x1.7e43c8800759cp+996, 0x1.5963447f87fb5p+9, 0},
        {"Exp2", 0x1.0000000000000p-1, 0x1.6a09e667f3bcdp+0, 0},
        {"Exp2", -0x1.0c80000000000p+10, 0x0.0000000000001p-1022, 0},
        {"Exp2", -0x1.ff40000000000p+9, 0x0.b504f333f9de6p-1022, 0},
        {"Exp2", 0x1.ffe0000000000p+9, 0x1.ae89f995ad3adp+1023, 0},
        {"Exp2", 0x1.79ca10c924223p-67, 0x1.0000000000000p+0, 0},
        {"Exp2", -0x1.3333333333333p-2, 0x1.9fdf8bcce533ep-1, 0},
        {"Exp", 0x1.0000000000000p+0, 0x1.5bf0a8b145769p+1, 0},
        {"Exp", -0x1.5e00000000000p+9, 0x1.14f2b0fb9307fp-1010, 0},
        {"Exp", 0x1.62d999999999ap+9, 0x1.d75ae7a50ee14p+1023, 0},
        {"Exp", 0x1.79ca10c924223p-67, 0x1.0000000000000p+0, 0},
};

// The second pair of rows shows the difficulty. The double nearest pi is not pi, and its sine is
// the gap between the two, 0x1.1a62633145c07p-53. Reducing with nothing more precise than that
// double would give 0 and lose the result.
TEST(PortableMathTest, HardInputsGiveTheCorrectlyRoundedResult) {
    for (const RoundedCase& c : kRounded) {
        EXPECT_TRUE(NearDouble(Unaries().at(c.fn)(c.x), c.expected, c.ulps)) << c.fn << "(" << Hex(c.x) << ")";
    }
}

TEST(PortableMathTest, UnarySpecialValuesFollowTheCLibrary) {
    // Below 2^-1022, where precision shrinks. Sine and tangent of so small a value are the value
    // itself, so any scaling on the way that drops low bits shows up.
    const double denormal = 0x1.8p-1070;
    // Several rows sit on either side of a limit. The largest finite double has a natural
    // logarithm near 709.78, so Exp(710) is infinite. The smallest denormal is 2^-1074, so Exp2
    // still gives a value at -1074 and 0 at -1075.5. Asin and Acos turn to NaN one step past 1 or
    // -1.
    const UnaryCase cases[] = {
        {"Sin", 0.0, 0.0},      {"Sin", -0.0, -0.0},     {"Sin", kInf, kNaN},     {"Sin", -kInf, kNaN},
        {"Sin", kNaN, kNaN},    {"Sin", denormal, denormal},                      {"Cos", -0.0, 1.0},
        {"Cos", kInf, kNaN},    {"Cos", kNaN, kNaN},     {"Tan", -0.0, -0.0},     {"Tan", kInf, kNaN},
        {"Tan", -denormal, -denormal},                   {"Atan", -0.0, -0.0},    {"Atan", kInf, 0x1.921fb54442d18p+0},
        {"Atan", -kInf, -0x1.921fb54442d18p+0},          {"Atan", kNaN, kNaN},    {"Asin", -0.0, -0.0},
        {"Asin", 1.0, 0x1.921fb54442d18p+0},             {"Asin", -1.0, -0x1.921fb54442d18p+0},
        {"Asin", 1.0000000000000002, kNaN},              {"Asin", -kInf, kNaN},   {"Acos", 1.0, 0.0},
        {"Acos", -1.0, 0x1.921fb54442d18p+1},            {"Acos", 0.0, 0x1.921fb54442d18p+0},
        {"Acos", -1.0000000000000002, kNaN},             {"Acos", kNaN, kNaN},    {"Exp", 0.0, 1.0},
        {"Exp", -0.0, 1.0},     {"Exp", kInf, kInf},     {"Exp", -kInf, 0.0},     {"Exp", 710.0, kInf},
        {"Exp", -746.0, 0.0},   {"Exp", kNaN, kNaN},     {"Exp2", -0.0, 1.0},     {"Exp2", 1024.0, kInf},
        {"Exp2", -1075.5, 0.0}, {"Exp2", -1074.0, 0x1p-1074},                     {"Exp2", -kInf, 0.0},
        {"Exp2", 7.0, 128.0},   {"Exp2", -3.0, 0.125},   {"Log", 1.0, 0.0},       {"Log", 0.0, -kInf},
        {"Log", -0.0, -kInf},   {"Log", -1e-300, kNaN},  {"Log", kInf, kInf},     {"Log", -kInf, kNaN},
        {"Log2", 1.0, 0.0},     {"Log2", 0.0, -kInf},    {"Log2", -2.0, kNaN},    {"Log2", kInf, kInf},
        {"Log2", 0x1p-1074, -1074.0},                    {"Log2", 0x1p1023, 1023.0},
        {"Log2", 0.125, -3.0},  {"Log2", kNaN, kNaN},
    };
    for (const UnaryCase& c : cases) {
        EXPECT_TRUE(SameDouble(Unaries().at(c.fn)(c.x), c.expected)) << c.fn << "(" << Hex(c.x) << ")";
    }
}

// a and b are passed in the order the function takes them, so Atan2 rows hold y before x.
struct BinaryCase {
    double a;
    double b;
    double expected;
};

TEST(PortableMathTest, Atan2KeepsTheQuadrantAndTheSignsOfZero) {
    // Written as hexadecimal literals so that the expected bits come from the table and not from a
    // computation that might round differently.
    const double pi = 0x1.921fb54442d18p+1;
    const double halfPi = 0x1.921fb54442d18p+0;
    const double quarterPi = 0x1.921fb54442d18p-1;
    const double threeQuarterPi = 0x1.2d97c7f3321d2p+1;
    // The sign of a zero x picks the side: atan2(0, 0) is 0, but atan2(0, -0) is pi. In 1e300 over
    // 1e-300 the quotient overflows, and in 1e-300 over 1e300 it underflows; the angle must still
    // come out as pi/2 and 0.
    const BinaryCase cases[] = {
        // {y, x, atan2(y, x)}
        {0.0, 0.0, 0.0},           {-0.0, 0.0, -0.0},         {0.0, -0.0, pi},          {-0.0, -0.0, -pi},
        {0.0, 5.0, 0.0},           {-0.0, 5.0, -0.0},         {0.0, -5.0, pi},          {-0.0, -5.0, -pi},
        {3.0, 0.0, halfPi},        {3.0, -0.0, halfPi},       {-3.0, 0.0, -halfPi},     {kInf, 1.0, halfPi},
        {-kInf, -1.0, -halfPi},    {kInf, kInf, quarterPi},   {-kInf, kInf, -quarterPi},
        {kInf, -kInf, threeQuarterPi},                        {-kInf, -kInf, -threeQuarterPi},
        {1.0, kInf, 0.0},          {-1.0, kInf, -0.0},        {1.0, -kInf, pi},         {-1.0, -kInf, -pi},
        {1.0, 1.0, quarterPi},     {-2.0, -2.0, -threeQuarterPi},                       {kNaN, 1.0, kNaN},
        {1.0, kNaN, kNaN},         {kInf, kNaN, kNaN},
        // ratios that overflow or underflow, and a denormal against a normal
        {1e300, 1e-300, halfPi},   {1e-300, 1e300, 0.0},   {-1e-300, -1e300, -pi},
        {0x1p-1074, 1.0, 0x1p-1074},                          {1e308, 1e308, quarterPi},
    };
    for (const BinaryCase& c : cases) {
        EXPECT_TRUE(SameDouble(PortableMath::Atan2(c.a, c.b), c.expected)) << "atan2(" << c.a << ", " << c.b << ")";
    }
}

TEST(PortableMathTest, PowSpecialCasesAndExactPowers) {
    // Doubles from 2^53 upwards are integers, and from 2^54 upwards even ones, so -1 to 1e308 is
    // 1. 2 to -1075 lies halfway between 0 and the smallest denormal and rounds to the even one,
    // 0. The last two rows magnify the smallest steps away from 1: about 2^-52 * 2^65 = 8192 as a
    // natural logarithm overflows, and about -4096 underflows.
    const BinaryCase cases[] = {
        // {x, y, pow(x, y)}: anything to 0 and 1 to anything is 1, even NaN
        {kNaN, 0.0, 1.0},          {kNaN, -0.0, 1.0},         {1.0, kNaN, 1.0},         {1.0, kInf, 1.0},
        {-1.0, kInf, 1.0},         {-1.0, -kInf, 1.0},        {kNaN, 2.0, kNaN},        {2.0, kNaN, kNaN},
        {0.5, kInf, 0.0},          {0.5, -kInf, kInf},        {2.0, kInf, kInf},        {2.0, -kInf, 0.0},
        {-0.5, kInf, 0.0},         {-2.0, -kInf, 0.0},
        // zeros: odd integer powers keep the sign
        {0.0, 3.0, 0.0},           {-0.0, 3.0, -0.0},         {-0.0, 2.0, 0.0},         {-0.0, 0.5, 0.0},
        {0.0, -3.0, kInf},         {-0.0, -3.0, -kInf},       {-0.0, -2.0, kInf},       {-0.0, -0.5, kInf},
        {-0.0, -kInf, kInf},
        // infinities
        {kInf, 0.5, kInf},         {kInf, -0.5, 0.0},         {-kInf, 3.0, -kInf},      {-kInf, 2.0, kInf},
        {-kInf, -3.0, -0.0},       {-kInf, -2.0, 0.0},        {-kInf, 0.5, kInf},
        // negative bases: integers only, the sign from odd exponents
        {-2.0, 3.0, -8.0},         {-2.0, 2.0, 4.0},          {-2.0, -1.0, -0.5},       {-8.0, 1.0 / 3.0, kNaN},
        {-2.0, 0.5, kNaN},         {-3.0, 0x1p53, kInf},      {-0.5, 0x1p53 + 2.0, 0.0},
        {-1.0, 0x1p60, 1.0},       {-1.0, 1e308, 1.0},
        // results that are exact must come out exact
        {2.0, 10.0, 1024.0},       {2.0, -1074.0, 0x1p-1074}, {2.0, 1023.0, 0x1p1023},  {2.0, 1024.0, kInf},
        {2.0, -1075.0, 0.0},       {3.0, 2.0, 9.0},           {10.0, 15.0, 1e15},       {10.0, 22.0, 1e22},
        {9.0, 0.5, 3.0},           {0.25, 0.5, 0.5},          {0.25, -1.5, 8.0},        {16.0, 0.25, 2.0},
        {1.5, 2.0, 2.25},          {7.0, -2.0, 1.0 / 49.0},   {1e300, 2.0, kInf},       {1e-300, 2.0, 0.0},
        {1.0000000000000002, 0x1p65, kInf},                   {0.9999999999999999, 0x1p65, 0.0},
    };
    for (const BinaryCase& c : cases) {
        EXPECT_TRUE(SameDouble(PortableMath::Pow(c.a, c.b), c.expected)) << "pow(" << c.a << ", " << c.b << ")";
    }
}

// sqrt is correctly rounded; pow(x, 0.5) through logarithms may land an ulp off, rarely.
TEST(PortableMathTest, PowOfAHalfIsTheSquareRootWithinAnUlp) {
    int exact = 0;
    int total = 0;
    // Starts among the denormals and grows by a fixed factor, which spreads about 4,400 samples
    // evenly over the exponents up to 1e300.
    for (double x = 1e-310; x < 1e300; x *= 1.37) {
        const double root = std::sqrt(x);
        EXPECT_TRUE(NearDouble(PortableMath::Pow(x, 0.5), root, 1)) << Hex(x);
        exact += PortableMath::Pow(x, 0.5) == root ? 1 : 0;
        ++total;
    }
    // The loop above allows one ulp anywhere; this limits how often that happens to about one
    // sample in a hundred.
    EXPECT_GE(exact, total * 99 / 100) << exact << " of " << total << " exact";
}

TEST(PortableMathTest, HypotNeitherOverflowsNorUnderflows) {
    // Squaring 3e300 would overflow and squaring 3e-310 would give 0, so both need scaling first.
    // An infinity wins over a NaN, as in the C library. The last row is sqrt(2) times the smallest
    // denormal, which rounds to that denormal.
    const BinaryCase cases[] = {
        {3.0, 4.0, 5.0},           {-3.0, 4.0, 5.0},          {0.0, -0.0, 0.0},         {-0.0, -7.5, 7.5},
        {3e300, 4e300, 5e300},     {3e-310, 4e-310, 5e-310},  {1e308, 1e308, 0x1.92c80954c51f5p+1023},
        {1.0, 1e-30, 1.0},         {kInf, kNaN, kInf},        {kNaN, -kInf, kInf},      {kNaN, 1.0, kNaN},
        {0x1p-1074, 0x1p-1074, 0x1p-1074},
    };
    for (const BinaryCase& c : cases) {
        EXPECT_TRUE(SameDouble(PortableMath::Hypot(c.a, c.b), c.expected)) << "hypot(" << c.a << ", " << c.b << ")";
    }
}

// ---- accuracy against the native long double library ----
#ifndef __EMSCRIPTEN__

// Error of got in ulps of the double nearest ref (fractional).
long double UlpError(double got, long double ref) {
    if (std::isnan(got) && std::isnan(ref)) return 0.0L;
    const double nearest = static_cast<double>(ref);
    // A correctly rounded result counts as no error, although ref may lie up to half an ulp away.
    // This also settles equal infinities and zeros before the exponent is taken.
    if (got == nearest) return 0.0L;
    int e = 0;
    std::frexp(nearest, &e);
    // frexp returns a fraction in [0.5, 1), so 1.0 has e = 1 and an ulp of 2^(1 - 53) = 2^-52.
    // Denormals are spaced 2^-1074 apart whatever their size, hence the lower bound.
    const long double ulp = std::ldexp(1.0L, e - 53 < -1074 ? -1074 : e - 53);
    return std::fabs(static_cast<long double>(got) - ref) / ulp;
}

// A small xorshift generator with a fixed seed, so a failing input turns up again on the next run.
// The state must not be 0, because shifts and xors of 0 stay 0.
struct Rng {
    std::uint64_t s = 0x9e3779b97f4a7c15ULL;
    double Unit() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them into [0, 1).
        return static_cast<double>(s >> 11) * 0x1p-53;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Spread over magnitudes 2^lo..2^hi, either sign.
    double Wide(double lo, double hi) {
        // The exponent is drawn evenly and the fraction lies in [1, 2), so small magnitudes come
        // up as often as large ones. Wide(-40, 20) has exponents from -40 to 19.
        const double m = std::ldexp(1.0 + Unit(), static_cast<int>(std::floor(Uniform(lo, hi))));
        // The sign uses the lowest bit of the state, one of the eleven that Unit drops.
        return (s & 1) ? -m : m;
    }
};

struct Sweep {
    const char* name;
    // Draws an input, stores it in the second argument and returns the engine's result for it. The
    // loop below works out the reference from that stored input.
    std::function<double(Rng&, double&)> run;  // returns ours, sets the long double reference
};

TEST(PortableMathTest, WithinOneUlpOfTheExactResult) {
    const int n = 60000;
    // The ranges follow the functions. Exp and Exp2 stop short of overflow at the top and go down
    // to denormal results. Log takes the absolute value because Wide may be negative. Log2 stays
    // around 1, where the result passes through zero and a small absolute error is a large
    // relative one.
    const std::vector<Sweep> sweeps = {
        {"sin small", [](Rng& r, double& x) { x = r.Uniform(-7, 7); return PortableMath::Sin(x); }},
        {"sin wide", [](Rng& r, double& x) { x = r.Wide(-40, 20); return PortableMath::Sin(x); }},
        {"cos small", [](Rng& r, double& x) { x = r.Uniform(-7, 7); return PortableMath::Cos(x); }},
        {"cos wide", [](Rng& r, double& x) { x = r.Wide(-40, 20); return PortableMath::Cos(x); }},
        {"tan", [](Rng& r, double& x) { x = r.Uniform(-7, 7); return PortableMath::Tan(x); }},
        {"atan", [](Rng& r, double& x) { x = r.Wide(-40, 40); return PortableMath::Atan(x); }},
        {"asin", [](Rng& r, double& x) { x = r.Uniform(-1, 1); return PortableMath::Asin(x); }},
        {"acos", [](Rng& r, double& x) { x = r.Uniform(-1, 1); return PortableMath::Acos(x); }},
        {"exp", [](Rng& r, double& x) { x = r.Uniform(-745, 709); return PortableMath::Exp(x); }},
        {"exp2", [](Rng& r, double& x) { x = r.Uniform(-1074, 1023); return PortableMath::Exp2(x); }},
        {"log", [](Rng& r, double& x) { x = std::fabs(r.Wide(-1074, 1023)); return PortableMath::Log(x); }},
        {"log2", [](Rng& r, double& x) { x = r.Uniform(0.5, 2.0); return PortableMath::Log2(x); }},
    };
    for (const Sweep& sw : sweeps) {
        // A new generator for each sweep starts from the same seed, so adding or reordering sweeps
        // leaves the inputs of the others as they were.
        Rng rng;
        long double worst = 0.0L;
        double worstAt = 0.0;
        for (int i = 0; i < n; ++i) {
            double x = 0.0;
            const double got = sw.run(rng, x);
            const std::string name = sw.name;
            // Widening a double to long double is exact, so both libraries see the same argument.
            const long double lx = x;
            long double ref;
            // rfind(text, 0) == 0 tests for a prefix, which lets the small and wide sweeps share a
            // reference; "asin" does not begin with "sin". The final else takes whatever name is
            // left, so a new sweep needs its own branch or it is measured against log2l.
            if (name.rfind("sin", 0) == 0) ref = sinl(lx);
            else if (name.rfind("cos", 0) == 0) ref = cosl(lx);
            else if (name == "tan") ref = tanl(lx);
            else if (name == "atan") ref = atanl(lx);
            else if (name == "asin") ref = asinl(lx);
            else if (name == "acos") ref = acosl(lx);
            else if (name == "exp") ref = expl(lx);
            else if (name == "exp2") ref = exp2l(lx);
            else if (name == "log") ref = logl(lx);
            else ref = log2l(lx);
            const long double err = UlpError(got, ref);
            // Keeps the worst error and its input, so a sweep reports one line instead of up to
            // 60,000.
            if (err > worst) {
                worst = err;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1.0L) << sw.name << " is " << static_cast<double>(worst) << " ulp off at " << Hex(worstAt);
    }
}

TEST(PortableMathTest, TwoArgumentFunctionsWithinOneUlp) {
    // One generator feeds all the pairs, so adding or moving a draw in the loop changes the inputs
    // that follow it.
    Rng rng;
    long double worstAtan2 = 0.0L;
    long double worstPow = 0.0L;
    long double worstHypot = 0.0L;
    for (int i = 0; i < 60000; ++i) {
        const double y = rng.Wide(-30, 30);
        const double x = rng.Wide(-30, 30);
        worstAtan2 = std::fmax(worstAtan2, UlpError(PortableMath::Atan2(y, x), atan2l(y, x)));
        // The base stays below 100 and the exponent within 30 either way, so results remain
        // between about 1e-60 and 1e60 for ordinary bases.
        const double base = rng.Uniform(0.0, 100.0);
        const double e = rng.Uniform(-30.0, 30.0);
        worstPow = std::fmax(worstPow, UlpError(PortableMath::Pow(base, e), powl(base, e)));
        // floor gives whole bases from -1 to -29. With the whole exponent below the power is a
        // real number; a fractional exponent would make it NaN.
        const double nb = -std::floor(rng.Uniform(1.0, 30.0));  // negative base, integer power
        const double k = std::floor(rng.Uniform(-40.0, 40.0));
        worstPow = std::fmax(worstPow, UlpError(PortableMath::Pow(nb, k), powl(nb, k)));
        const double a = rng.Wide(-600, 600);
        // b is scaled from a, so the pair runs from b too small to matter up to b almost four
        // times a. Independent draws over 1,200 exponents would mostly leave one side negligible.
        // Since a may approach 2^600, its plain square could overflow.
        const double b = a * rng.Wide(-40, 2);
        worstHypot = std::fmax(worstHypot, UlpError(PortableMath::Hypot(a, b), hypotl(a, b)));
    }
    EXPECT_LE(worstAtan2, 1.0L) << static_cast<double>(worstAtan2);
    EXPECT_LE(worstPow, 1.0L) << static_cast<double>(worstPow);
    EXPECT_LE(worstHypot, 1.0L) << static_cast<double>(worstHypot);
}

#endif  // __EMSCRIPTEN__

// ---- the same bits on every build ----

std::uint64_t Fnv1a(std::uint64_t h, double d) {
    std::uint64_t bits = Bits(d);
    // Takes the bytes from the low end by shifting, which gives the same order whatever the byte
    // order of the machine's memory. The product wraps modulo 2^64, which is defined for unsigned
    // integers.
    for (int i = 0; i < 8; ++i) {
        h ^= bits & 0xff;
        h *= 0x100000001b3ULL;
        bits >>= 8;
    }
    return h;
}

// A fixed stream of inputs through every function, hashed bit for bit. engine_tests runs natively
// and under node (WebAssembly): the one constant below holds for both, so both compute the same.
TEST(PortableMathTest, GoldenHashOfEveryFunction) {
    // This test has its own integer generator, so changes to Rng above cannot move the hash. The
    // arithmetic wraps the same way on any platform.
    std::uint64_t s = 12345;
    auto next = [&s]() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) * 0x1p-53;  // [0, 1)
    };
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 4000; ++i) {
        // Two separate statements fix the order of the draws, which function arguments would leave
        // to the compiler.
        const double u = next();
        const double v = next();
        // One round in four reaches out to 1e5 either way, where reducing the angle is harder; the
        // others stay within 10.
        const double angle = (u - 0.5) * (i % 4 == 0 ? 2e5 : 20.0);
        // Lies in [-1, 1), the domain of Asin and Acos. Inputs are kept inside the domains because
        // the bits of a NaN may differ between builds.
        const double unit = 2.0 * v - 1.0;
        // Positive, so Log, Log2 and Pow can take it as it is: a fraction from 0.5 to 1.5 times a
        // power of two from 2^-100 to 2^99. Atan gets its sign from unit.
        const double wide = std::ldexp(0.5 + u, static_cast<int>(v * 200.0) - 100);
        h = Fnv1a(h, PortableMath::Sin(angle));
        h = Fnv1a(h, PortableMath::Cos(angle));
        h = Fnv1a(h, PortableMath::Tan(angle));
        h = Fnv1a(h, PortableMath::Atan(wide * (unit < 0 ? -1.0 : 1.0)));
        h = Fnv1a(h, PortableMath::Atan2(unit, angle));
        h = Fnv1a(h, PortableMath::Asin(unit));
        h = Fnv1a(h, PortableMath::Acos(unit));
        h = Fnv1a(h, PortableMath::Exp((u - 0.5) * 1400.0));
        // Runs to 1050 either way, past the overflow at 1024 and into the denormals below -1022,
        // so infinities and denormal results enter the hash too. Exp above stays within 700 and so
        // remains finite.
        h = Fnv1a(h, PortableMath::Exp2((v - 0.5) * 2100.0));
        h = Fnv1a(h, PortableMath::Log(wide));
        h = Fnv1a(h, PortableMath::Log2(wide));
        h = Fnv1a(h, PortableMath::Pow(wide, angle * 0.1));
        // A whole base from -19 to -0.0 with a whole exponent from -30 to 29, which covers the
        // sign of odd powers and the powers of negative zero.
        h = Fnv1a(h, PortableMath::Pow(-std::floor(u * 20.0), std::floor(v * 60.0) - 30.0));
        h = Fnv1a(h, PortableMath::Hypot(angle, wide));
        // Calls with float arguments enter the hash as well. Widening a float result to double is
        // exact, so none of its bits are lost.
        h = Fnv1a(h, static_cast<double>(PortableMath::Sin(static_cast<float>(angle))));
        h = Fnv1a(h, static_cast<double>(PortableMath::Pow(static_cast<float>(u * 3.0), static_cast<float>(unit * 4.0))));
    }
    // The value depends on the inputs, the order of the calls and each result bit, so a deliberate
    // change to any of them needs a new constant. The message prints the computed hash in
    // hexadecimal for that.
    EXPECT_EQ(h, 0xbbda59f98616b1a2ULL) << std::hex << "hash 0x" << h;
}

}  // namespace
