// Dictionary helpers and the shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tools/GenericTools.h"
#include "engine/app/Application.h"
#include "engine/random/ByteSource.h"
#include "engine/store/MemoryStore.h"

TEST(GenericToolsTest, AddIfNotExistKeepsAnExistingValueAndChains)
{
    std::map<std::string, int> prices{{"Cow", 10}};
    std::map<std::string, int>& same = GenericTools::AddIfNotExist(prices, "Cow", 99);
    EXPECT_EQ(&same, &prices);
    GenericTools::AddIfNotExist(GenericTools::AddIfNotExist(prices, "Zebra", 20), "Zebra", 30);
    EXPECT_EQ(prices, (std::map<std::string, int>{{"Cow", 10}, {"Zebra", 20}}));
}

TEST(GenericToolsTest, AddOrUpdateReplacesOrAdds)
{
    std::unordered_map<int, std::string> names{{0, "Cow"}};
    GenericTools::AddOrUpdate(names, 0, "Giraffe");
    GenericTools::AddOrUpdate(names, 1, "Zebra");
    EXPECT_EQ(names, (std::unordered_map<int, std::string>{{0, "Giraffe"}, {1, "Zebra"}}));
}

struct ShuffleCase {
    const char* name;
    std::vector<int> list;
    std::vector<std::uint8_t> bytes;  // repeated when exhausted
    std::vector<int> shuffled;
    std::size_t drawn;
};

class ShuffleTest : public testing::TestWithParam<ShuffleCase> {};

TEST_P(ShuffleTest, SwapsFromTheBackWithRejectedBytesRedrawn)
{
    const ShuffleCase& c = GetParam();
    std::vector<int> list = c.list;
    engine::ScriptedByteSource bytes(c.bytes);
    GenericTools::Shuffle(list, bytes);
    EXPECT_EQ(list, c.shuffled);
    EXPECT_EQ(bytes.drawn(), c.drawn);
}

// With n items left a byte b is kept when b < n * floor(255 / n): 3 items reject only 255,
// 2 items reject 254 and 255, 4 items reject 252 to 255.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ShuffleTest,
    testing::Values(ShuffleCase{"Empty", {}, {7}, {}, 0}, ShuffleCase{"OneItem", {5}, {7}, {5}, 0},
                    // n=3: 4 -> k=1, swap(1,2); n=2: 0 -> k=0, swap(0,1)
                    ShuffleCase{"ThreeItems", {1, 2, 3}, {4, 0}, {3, 1, 2}, 2},
                    ShuffleCase{"ThreeItemsReject255", {1, 2, 3}, {255, 4, 0}, {3, 1, 2}, 3},
                    // n=2 rejects 254 and 255 before taking 1 -> k=1, swap(1,1)
                    ShuffleCase{"TwoItemsRejectTopTwo", {1, 2}, {255, 254, 1}, {1, 2}, 3},
                    // 253 is the largest byte kept for 2 items: k=1 (a rejection would take 0, k=0)
                    ShuffleCase{"TwoItemsKeep253", {1, 2}, {253, 0}, {1, 2}, 1},
                    // n=4: 252..255 rejected, 6 -> k=2, swap(2,3); n=3: 0; n=2: 0
                    ShuffleCase{"FourItemsRejectFour", {1, 2, 3, 4}, {252, 253, 254, 255, 6, 0, 0}, {2, 4, 1, 3}, 7}),
    [](const testing::TestParamInfo<ShuffleCase>& info) { return std::string(info.param.name); });

TEST(GenericToolsTest, ShuffleOfMoreThan255ItemsDrawsTwoBytesPerIndex)
{
    std::vector<int> list(300);
    std::iota(list.begin(), list.end(), 0);
    // Each two-byte draw meets FF FF (65535 >= 300 * 218: rejected), then 00 00 (k=0). From 255
    // items down, one-byte draws meet FF FF 00 00: both FFs are rejected, each 00 gives k=0.
    engine::ScriptedByteSource bytes({0xFF, 0xFF, 0x00, 0x00});
    GenericTools::Shuffle(list, bytes);

    // Swapping the front into the back, n from 300 down to 2, rotates the list by one.
    std::vector<int> rotated(300);
    std::iota(rotated.begin(), rotated.end(), 1);
    rotated.back() = 0;
    EXPECT_EQ(list, rotated);
    EXPECT_EQ(bytes.drawn(), 45u * 4u + 254u * 2u);  // n = 300..256, then n = 255..2
}

TEST(GenericToolsTest, ShuffleTakesAFreshByteSourceFromTheApplicationEachCall)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    int made = 0;
    app.SetByteSourceFactory([&] {
        ++made;
        return std::make_unique<engine::ScriptedByteSource>(std::vector<std::uint8_t>{4, 0});
    });
    std::vector<int> list{1, 2, 3};
    GenericTools::Shuffle(list, app);
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2}));
    GenericTools::Shuffle(list, app);  // a fresh source restarts the script
    EXPECT_EQ(list, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(made, 2);
}

TEST(GenericToolsTest, ShuffleByIndicesSwapsEachPositionWithItsIndex)
{
    std::vector<char> list{'a', 'b', 'c', 'd'};
    GenericTools::Shuffle(list, std::vector<int>{3, 0, 2});  // swap(0,3), swap(1,0), swap(2,2)
    EXPECT_EQ(list, (std::vector<char>{'b', 'd', 'c', 'a'}));
}
