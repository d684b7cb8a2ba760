// Values drawn from one of several ranges.
#include <gtest/gtest.h>

#include "core/tools/RandomInRanges.h"
#include "engine/random/Random.h"

// Draws from a list of ranges are checked in two ways: by counting how often one range is hit, and
// by replaying the generator with a twin of the same seed. The twin shows that GetValue consumes
// one number per range, in list order, then an index that picks among them.
TEST(RandomInRangesTest, EachRangeIsEquallyLikelyWhateverItsWidth)
{
    RandomInRanges value{{{0.0f, 1.0f}, {100.0f, 1000.0f}}};
    engine::Random random(7);
    constexpr int kDraws = 10000;
    int inNarrow = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = value.GetValue(random);
        const bool narrow = v >= 0.0f && v <= 1.0f;
        ASSERT_TRUE(narrow || (v >= 100.0f && v <= 1000.0f)) << v;
        inNarrow += narrow ? 1 : 0;
    }
    // A pick weighted by width would put about 10000 / 901, or 11, draws in the narrow range; an
    // even pick gives 5000, give or take 500.
    EXPECT_NEAR(inNarrow, kDraws / 2, kDraws / 20);  // five standard deviations is ~250
}

TEST(RandomInRangesTest, DrawsOneValuePerRangeThenTheIndex)
{
    const RandomInRanges value{{{0.0f, 1.0f}, {5.0f, 6.0f}, {-3.0f, -2.0f}}};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random random(seed);
        engine::Random twin(seed);
        const float drawn = value.GetValue(random);

        float expected[3];
        for (int i = 0; i < 3; ++i) expected[i] = twin.Range(value.ranges[i].x, value.ranges[i].y);
        EXPECT_EQ(drawn, expected[twin.Range(0, 3)]) << "seed " << seed;
        EXPECT_EQ(random.NextUInt(), twin.NextUInt()) << "both generators are at the same point";
    }
}
