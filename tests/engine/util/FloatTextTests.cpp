// Replies, telemetry and replay files write numbers as the shortest text that reads back the same,
// so that runs repeat byte for byte and nothing is lost on the way back in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/util/FloatText.h"

namespace {

TEST(FloatTextTest, WritesTheShortestTextOfEachFloatAndDouble)
{
    struct Case {
        double value;
        const char* asFloat;
        const char* asDouble;
    };
    const Case cases[] = {
        {0.1, "0.1", "0.1"},
        {1.0 / 60.0, "0.016666668", "0.016666666666666666"},
        {3.0, "3", "3"},
        {-0.0, "-0", "-0"},
        {1e30, "1e+30", "1e+30"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        {std::nan(""), "nan", "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ShortestFloatText(static_cast<float>(c.value)), c.asFloat) << c.value;
        EXPECT_EQ(engine::ShortestDoubleText(c.value), c.asDouble) << c.value;
    }
}

TEST(FloatTextTest, EveryTextReadsBackAsTheSameBits)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        double d;
        std::memcpy(&d, &state, sizeof d);
        if (!std::isfinite(d)) continue;
        EXPECT_EQ(std::strtod(engine::ShortestDoubleText(d).c_str(), nullptr), d);
        const float f = static_cast<float>(std::ldexp(static_cast<double>(state >> 11) / 9007199254740992.0, int(state % 200) - 100));
        EXPECT_EQ(std::strtof(engine::ShortestFloatText(f).c_str(), nullptr), f);
    }
}

}  // namespace
