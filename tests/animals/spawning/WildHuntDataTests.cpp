// The field of a level: entry i serves level i + 1, the first entry everything below, the last
// everything above.
#include <gtest/gtest.h>

#include <climits>

#include "animals/spawning/WildHuntData.h"

TEST(WildHuntDataTest, LevelPicksItsEntryFirstBelowLastAbove)
{
    WildHuntData data;
    data.LevelAnimalsData.resize(3);
    for (int i = 0; i < 3; ++i) data.LevelAnimalsData[i].AnimalsData.resize(i + 1);  // entry i has i + 1 kinds

    struct Case {
        int level;
        std::size_t entry;
    };
    const Case cases[] = {
        {INT_MIN, 0}, {-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {100, 2}, {INT_MAX, 2},
    };
    const WildHuntData& asConst = data;
    for (const Case& c : cases) {
        EXPECT_EQ(&data.GetnimalsInfo(c.level), &data.LevelAnimalsData[c.entry]) << "level " << c.level;
        EXPECT_EQ(&asConst.GetnimalsInfo(c.level), &data.LevelAnimalsData[c.entry]) << "level " << c.level;
    }
}

TEST(WildHuntDataTest, NoEntriesMeansAnEmptyField)
{
    WildHuntData data;
    const WildHuntData& asConst = data;
    EXPECT_TRUE(asConst.GetnimalsInfo(1).AnimalsData.empty());
    data.GetnimalsInfo(2).AnimalsData.emplace_back();  // a careless caller
    EXPECT_TRUE(data.GetnimalsInfo(3).AnimalsData.empty());
    EXPECT_TRUE(data.LevelAnimalsData.empty());
}
