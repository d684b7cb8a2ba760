// Saved numbers outside the range the game can reach are clamped into it, one line each.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <sstream>
#include <string>

#include "core/save/SaveBounds.h"
#include "engine/store/MemoryStore.h"

namespace {

// Checks that saved numbers outside a registered range are pulled to the nearest end, written back
// and reported, while in-range, absent or differently typed entries stay untouched. Bounds are
// registered by key first, then one Clamp pass goes over a store, writes its lines to a stream and
// returns how many values it changed. The tables give a stored value, the expected result and the
// exact report line, and the remaining tests cover skipped entries and several keys at once.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct IntCase {
    int stored;
    int expected;
    const char* line;  // "" when the value is in range
};

// Both ends belong to the range: 15 stays and 16 becomes 15. The extremes of int check that the
// comparison does not overflow.
const IntCase kIntCases[] = {
    {0, 0, ""},
    {15, 15, ""},
    {7, 7, ""},
    {16, 15, "lasso: saved count = 16 is out of range [0, 15]; using 15\n"},
    {2000000000, 15, "lasso: saved count = 2000000000 is out of range [0, 15]; using 15\n"},
    {INT_MAX, 15, "lasso: saved count = 2147483647 is out of range [0, 15]; using 15\n"},
    {-1, 0, "lasso: saved count = -1 is out of range [0, 15]; using 0\n"},
    {INT_MIN, 0, "lasso: saved count = -2147483648 is out of range [0, 15]; using 0\n"},
};

TEST(SaveBoundsTest, IntsOutsideTheirRangeAreClampedWrittenBackAndReported)
{
    SaveBounds bounds;
    bounds.AddInt("count", 0, 15);
    for (const IntCase& c : kIntCases) {
        // A new store for each row, while the bounds are shared, so a pass must not leave state
        // behind in them.
        engine::MemoryStore store;
        store.SetInt("count", c.stored);
        std::ostringstream report;
        const int clamped = bounds.Clamp(store, report);
        // The fallback -99 matches no expected value, so a key lost by the pass would fail here.
        EXPECT_EQ(store.GetInt("count", -99), c.expected) << c.stored;
        EXPECT_EQ(report.str(), c.line) << c.stored;
        // An empty line means nothing was clamped: its first character is the terminator, which
        // gives 0.
        EXPECT_EQ(clamped, c.line[0] ? 1 : 0) << c.stored;
    }
}

struct FloatCase {
    float stored;
    float expected;
    const char* line;
};

// NaN compares false with both ends, so plain less-than and greater-than tests would let it
// through; it is expected to become the minimum. The infinities go to the end on their own side.
const FloatCase kFloatCases[] = {
    {6.0f, 6.0f, ""},
    {7.0f, 7.0f, ""},
    {6.2f, 6.2f, ""},
    {7.2f, 7.0f, "lasso: saved speed = 7.2 is out of range [6, 7]; using 7\n"},
    {1e30f, 7.0f, "lasso: saved speed = 1e+30 is out of range [6, 7]; using 7\n"},
    {kInf, 7.0f, "lasso: saved speed = inf is out of range [6, 7]; using 7\n"},
    {-kInf, 6.0f, "lasso: saved speed = -inf is out of range [6, 7]; using 6\n"},
    {0.0f, 6.0f, "lasso: saved speed = 0 is out of range [6, 7]; using 6\n"},
    {kNaN, 6.0f, "lasso: saved speed = nan is out of range [6, 7]; using 6\n"},
};

TEST(SaveBoundsTest, FloatsOutsideTheirRangeOrNotANumberAreClamped)
{
    SaveBounds bounds;
    bounds.AddFloat("speed", 6.0f, 7.0f);
    for (const FloatCase& c : kFloatCases) {
        engine::MemoryStore store;
        store.SetFloat("speed", c.stored);
        std::ostringstream report;
        bounds.Clamp(store, report);
        // Exact comparison works because the result is either the stored value untouched or one of
        // the two bounds.
        EXPECT_EQ(store.GetFloat("speed", -99.0f), c.expected) << c.stored;
        EXPECT_EQ(report.str(), c.line) << c.stored;
    }
}

TEST(SaveBoundsTest, AbsentKeysAndValuesOfAnotherTypeAreLeftAlone)
{
    SaveBounds bounds;
    bounds.AddInt("absent", 1, 5);
    // The text stored under this key reads as a number above 5, so converting it would show up as
    // a clamp.
    bounds.AddInt("text", 1, 5);
    // The store holds the integer 40 here. Reading it as a float would bring it down to 1, but the
    // type differs from the bound's, so it is skipped.
    bounds.AddFloat("whole", 0.0f, 1.0f);
    engine::MemoryStore store;
    store.SetString("text", "99");
    store.SetInt("whole", 40);
    std::ostringstream report;
    EXPECT_EQ(bounds.Clamp(store, report), 0);
    EXPECT_EQ(report.str(), "");
    EXPECT_FALSE(store.HasKey("absent"));  // the game reads its default: nothing is written
    EXPECT_EQ(store.GetString("text"), "99");
    EXPECT_EQ(store.GetInt("whole"), 40);
}

TEST(SaveBoundsTest, EveryValueOutOfRangeGetsItsOwnLineInListingOrder)
{
    SaveBounds bounds;
    bounds.AddInt("a", 0, 3);
    bounds.AddInt("b", 0, 3);
    bounds.AddInt("c", 2, 1);  // an empty range keeps its minimum
    engine::MemoryStore store;
    store.SetInt("a", 9);
    store.SetInt("b", 2);
    store.SetInt("c", 5);
    std::ostringstream report;
    // a goes from 9 to 3 and c from 5 to 2, while b is already in range, so two are counted.
    EXPECT_EQ(bounds.Clamp(store, report), 2);
    EXPECT_EQ(report.str(), "lasso: saved a = 9 is out of range [0, 3]; using 3\n"
                            "lasso: saved c = 5 is out of range [2, 2]; using 2\n");
    // A second pass finds nothing: the store holds only values in range now.
    std::ostringstream again;
    // c now holds 2, which lies in its collapsed range [2, 2], so even the reversed bounds settle
    // after one pass.
    EXPECT_EQ(bounds.Clamp(store, again), 0);
    EXPECT_EQ(again.str(), "");
}

}  // namespace
