/*
 * Checks the seeded generator and the two byte sources purely through the values they hand out. A
 * fixed seed makes each draw depend on the draws before it, so the exact values hold only while
 * the calls keep their order. The range test counts hits over many draws, then tries empty and
 * reversed ranges.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/random/ByteSource.h"
#include "engine/random/Random.h"

using engine::Random;

// The same numbers must come out of the native and the browser build for the same seed.
TEST(RandomTest, ASeedGivesTheSameSequenceOnEveryBuild)
{
    Random r(42);
    EXPECT_EQ(r.NextUInt(), 3270867926u);
    EXPECT_EQ(r.NextUInt(), 1795671209u);
    EXPECT_EQ(r.NextUInt(), 1924641435u);
    EXPECT_EQ(r.NextUInt(), 1143034755u);
    // Both ranges continue the stream of the four draws above; an extra draw before them changes
    // what they return.
    EXPECT_FLOAT_EQ(r.Range(0.0f, 10.0f), 9.59707165f);
    EXPECT_EQ(r.Range(0, 100), 40);

    Random again(42), other(43);
    Random first(42);
    EXPECT_EQ(again.NextUInt(), first.NextUInt());
    EXPECT_NE(other.NextUInt(), Random(42).NextUInt());
}

TEST(RandomTest, FloatDrawsIncludeBothEndsAndIntDrawsExcludeTheMaximum)
{
    Random r(7);
    std::array<int, 5> hits{};
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++hits[static_cast<std::size_t>(v)];
        const float f = r.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    for (int h : hits) EXPECT_NEAR(h, 4000, 300);  // unbiased

    struct Case {
        int min, max, expected;
    };
    // An empty or reversed integer range gives back min: (5, 2) yields 5.
    for (const Case c : {Case{3, 3, 3}, Case{5, 2, 5}, Case{-4, -3, -4}}) EXPECT_EQ(r.Range(c.min, c.max), c.expected);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    const float swapped = r.Range(3.0f, 1.0f);
    EXPECT_TRUE(swapped >= 1.0f && swapped <= 3.0f);
}

TEST(ByteSourceTest, SystemBytesVaryAndScriptedBytesRepeat)
{
    engine::OsByteSource os;
    std::set<int> seen;
    for (int i = 0; i < 256; ++i) seen.insert(os.NextByte());
    EXPECT_GT(seen.size(), 100u);

    engine::ScriptedByteSource scripted({9, 1});
    EXPECT_EQ(scripted.NextByte(), 9);
    EXPECT_EQ(scripted.NextByte(), 1);
    // The third draw wraps to the first scripted byte, while drawn() keeps counting.
    EXPECT_EQ(scripted.NextByte(), 9);
    EXPECT_EQ(scripted.drawn(), 3u);
}
