// The eight kinds' designer data: one new kind per level, distinct names, and tuning that lets
// a new player catch the first cow quickly.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/NavMeshAreas.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "content/AnimalContent.h"
#include "engine/app/Application.h"
#include "engine/store/MemoryStore.h"

namespace {

// Checks the designer assets that CreateAnimalContent puts into an application, and the bit
// arithmetic of the area masks. Each kind has an info linked to its data, and the enum value, the
// tuning row, the name list and the level all run in the same order, so index i belongs to level i
// + 1. The tests that need content each make their own application, so no assets carry over
// between them.
TEST(AnimalContent, EightKindsOnePerLevelWithDistinctNamesAndSprites)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    AnimalContent content = CreateAnimalContent(app.assets());
    ASSERT_EQ(content.infos.size(), 8u);
    ASSERT_EQ(content.datas.size(), 8u);
    const char* names[] = {"Cow", "Giraffe", "Zebra", "Ostrich", "Elephant", "Gemsbok", "Peacock", "Rhino"};
    std::set<std::string> seen;
    // Starts at 0 so that the first kind must have a positive cost and each later one a strictly
    // higher cost.
    int lastCost = 0;
    for (int i = 0; i < 8; ++i) {
        const auto kind = static_cast<AnimalKind>(i);
        SCOPED_TRACE(names[i]);
        const AnimalInfo* info = content.InfoOf(kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->animalKind, kind);
        EXPECT_EQ(info->animalName, names[i]);
        EXPECT_EQ(info->animalIcon, std::string("Icon_") + names[i]);
        EXPECT_FALSE(info->animalFullIcon.empty());
        // One name serves as the animal's name, its model's name and the ending of its icon
        // sprite, so renaming a kind means changing all three.
        EXPECT_EQ(AnimalModelName(AnimalKindTunings()[static_cast<size_t>(i)]), names[i]);
        EXPECT_EQ(info->availabilityLevel, i + 1);
        EXPECT_GT(info->cost, lastCost);  // later kinds sell for more
        lastCost = info->cost;
        // Masking with WildHunt leaves 0 for a kind whose area has no wild-hunt ground in it.
        EXPECT_NE(AreaMask(info->wildHuntArea & NavMeshAreas::WildHunt), 0);
        ASSERT_EQ(info->animalData, content.datas.at(kind));
        const AnimalData& d = *info->animalData;
        EXPECT_GT(d.catchTime, 0.0f);
        EXPECT_GT(d.animalWalkSpeed, 0.0f);
        EXPECT_GT(d.escapeNormalSpeed, 0.0f);
        EXPECT_GE(d.startEscapeSpeed, d.escapeNormalSpeed);
        EXPECT_LE(d.walkRange.x, d.walkRange.y);
        EXPECT_GT(d.jumpTime, 0.0f);
        EXPECT_GT(d.coughtAnimTime, 0.0f);
        EXPECT_GT(d.pastureEnteringTime, 0.0f);
        EXPECT_FALSE(d.jumpHeightCurve.empty());
        EXPECT_FALSE(d.aoughtAnimHeightCurve.empty());
        EXPECT_FALSE(d.pastureEnteringHeightCurve.empty());
        EXPECT_TRUE(d.edgeLayerMask.value != 0 && d.jumpPointCheckerLayer.value != 0);
        // insert reports false for a name already in the set, which catches duplicates.
        EXPECT_TRUE(seen.insert(info->animalName).second);
    }
}

TEST(AnimalContent, TheFirstCowIsEasyToCatch)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    // The content is a temporary, but its data belongs to the application's assets, so the
    // reference stays good after this statement.
    const AnimalData& cow = *CreateAnimalContent(app.assets()).datas.at(AnimalKind::Cow);
    constexpr float kHunterWalkSpeed = 6.0f;
    EXPECT_LE(cow.catchTime, 1.5f);
    EXPECT_LT(cow.startEscapeSpeed, kHunterWalkSpeed);  // the hunter keeps up from the first step
    // The chance acts as a threshold for a roll from the range; above the range's upper end, no
    // roll reaches it.
    EXPECT_GT(static_cast<float>(cow.jumpChance), cow.jumpChanceRange.ranges.at(0).y);  // never jumps away
}

TEST(AnimalContent, CreatingTwiceReusesTheAssets)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    AnimalContent first = CreateAnimalContent(app.assets());
    AnimalContent second = CreateAnimalContent(app.assets());
    EXPECT_EQ(first.infos, second.infos);
    // The entries are pointers, so equality means the very same assets and not equal copies.
    EXPECT_EQ(first.datas, second.datas);
    EXPECT_EQ(first.counterIcon, second.counterIcon);
    EXPECT_EQ(first.InfoOf(static_cast<AnimalKind>(8)), nullptr);
}

TEST(NavMeshAreas, FlagsCombineIntoAreaMasks)
{
    // Walkable is 1 and Pasture is 16, so together they give 17.
    EXPECT_EQ(AreaMask(NavMeshAreas::Walkable | NavMeshAreas::Pasture), 17);
    EXPECT_EQ(AreaMask(NavMeshAreas::All), -1);
    // All is -1, which has every bit set, so the AND leaves just Jump's own bit, 4.
    EXPECT_EQ(AreaMask(NavMeshAreas::All & NavMeshAreas::Jump), 4);
    EXPECT_EQ(AreaMask(NavMeshAreas::None), 0);
}

}  // namespace
