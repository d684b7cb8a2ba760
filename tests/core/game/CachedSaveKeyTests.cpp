// A kept store key is the very text GetSaveKey builds (saves written before must keep loading),
// and follows its stem and suffix when they change.
#include <gtest/gtest.h>

#include <string>

#include "core/game/CachedSaveKey.h"
#include "core/game/GameManager.h"

namespace {

TEST(CachedSaveKeyTest, IsTheSaveKeyOfStemAndSuffixAndFollowsTheirChanges)
{
    struct Case {
        const char* stem;
        const char* suffix;
    };
    // One cache through all the rows: each row changes the stem, the suffix or both, including
    // changes that keep the length or move text between stem and suffix.
    const Case cases[] = {
        {"Tutorial_", "FirstCatch"}, {"Tutorial_", "FirstCatch"}, {"Tutorial_", "FirstCatcH"},
        {"Tutorial_First", "Catch"}, {"Pasture", "0"},            {"Pasture", "1"},
        {"Pasture", "12"},           {"Pasture12", ""},           {"", ""},
        {"PastureKey_LongerThanAShortString", "3"},
    };
    CachedSaveKey cache;
    for (const Case& c : cases) {
        const std::string expected = GameManager::GetSaveKey(std::string(c.stem) + c.suffix);
        EXPECT_EQ(cache.Of(c.stem, c.suffix), expected) << c.stem << " + " << c.suffix;
    }
    EXPECT_EQ(cache.Of("Cash"), "#SAVE_KEY#_Cash");
}

TEST(CachedSaveKeyTest, AnUnchangedKeyIsTheSameTextAsLastTime)
{
    CachedSaveKey cache;
    const std::string& first = cache.Of("PastureKey_LongerThanAShortString", "3");
    const char* text = first.data();
    EXPECT_EQ(cache.Of("PastureKey_LongerThanAShortString", "3").data(), text) << "not built again";
}

}  // namespace
