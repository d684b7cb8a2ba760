// The pasture list: which pads an unlock shows (only once the unlocked pasture is the last one
// missing in front of them), the fallback pad test, and customer spawning started on the
// unlocked pastures 0.75 s apart at start, or on one pasture 1.5 s after its unlock.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/LevelEntity.h"
#include "ranch/pasture/CustomerHandler.h"
#include "tests/ranch/pasture/PastureFixture.h"

namespace {

using pasture_test::kDt;
using pasture_test::PastureFixture;

struct PasturesHandlerTest : PastureFixture {
    std::set<int> ShownPads()
    {
        std::set<int> shown;
        for (int i = 0; i < pastureCount; ++i)
            if (Pasture(i).unlockerObject->activeSelf()) shown.insert(i);
        return shown;
    }
    std::set<int> SavedPads()
    {
        std::set<int> saved;
        for (int i = 0; i < pastureCount; ++i)
            if (Pasture(i).IsUnlockerActive()) saved.insert(i);
        return saved;
    }
    // Only these pastures unlocked, every pad hidden and unsaved.
    void Reset(const std::set<int>& unlocked)
    {
        for (int i = 0; i < pastureCount; ++i) {
            store().SetInt(UnlockedKey(i), unlocked.count(i) ? 1 : 0);
            store().DeleteKey(CountKey(i) + "Unlocker");
            Pasture(i).unlockerObject->SetActive(false);
        }
    }
};

TEST_F(PasturesHandlerTest, AnUnlockShowsTheNamedPadsOnlyOnceNothingInFrontOfThemIsMissing)
{
    Load();
    struct Case {
        const char* name;
        std::set<int> unlocked;
        int index;
        std::vector<int> names;
        std::set<int> shown;
    };
    const std::vector<Case> cases = {
        {"pasture 2 while 1 is locked", {0, 2}, 2, {4}, {}},
        {"then pasture 1: only its own names", {0, 1, 2}, 1, {3}, {3}},
        {"pasture 0 naming 3 past locked 1 and 2", {0}, 0, {3}, {}},
        {"pasture 0 naming 3 with 1 and 2 open", {0, 1, 2}, 0, {3}, {3}},
        {"an open named pasture is skipped", {0, 1}, 0, {1, 2}, {2}},
        {"names in any order", {0}, 0, {2, 1}, {1, 2}},
        {"no names", {0}, 0, {}, {}},
        {"a name past the list", {0}, 0, {1, 9}, {1}},
    };
    for (const Case& c : cases) {
        Reset(c.unlocked);
        std::vector<int> names = c.names;
        list->OnPastureUnlocked(c.index, names);
        EXPECT_EQ(ShownPads(), c.shown) << c.name;
        EXPECT_EQ(SavedPads(), c.shown) << c.name;
    }
}

TEST_F(PasturesHandlerTest, TheUnlockedPasturesNamesStaySorted)
{
    SetLevel(1);
    Load();
    Data(0).nextUnlockPasturesIndex = {2, 1};
    SaveUnlocked(1);
    Pasture(0).UnLock();
    EXPECT_EQ(Data(0).nextUnlockPasturesIndex, (std::vector<int>{1, 2}));
    EXPECT_EQ(SavedPads(), (std::set<int>{0, 2}));  // 0 from the new game's start; 1 is open
}

TEST_F(PasturesHandlerTest, FallbackPadTestLooksForAnUnlockedPasturePastTheNamedOnes)
{
    Load();
    struct Case {
        std::set<int> unlocked;
        bool available;  // for pasture 4 naming two pastures: some unlocked myIndex > 2
    };
    const std::vector<Case> cases = {
        {{0, 1, 3}, true}, {{0, 1}, false}, {{}, false}, {{2}, false}, {{7}, true},
    };
    for (const Case& c : cases) {
        Reset(c.unlocked);
        EXPECT_EQ(list->IsLastPastureAvailable(4, 2), c.available) << c.unlocked.size();
    }
}

// When each pasture started spawning customers (game seconds after the first frame).
struct CustomerStartTest : PastureFixture {
    CustomerHandler* handler = nullptr;
    engine::Transform* exit = nullptr;
    std::vector<engine::Transform*> spawns;

    void SetUp() override
    {
        PastureFixture::SetUp();
        extraScene = [this](engine::Scene& s) {
            for (int i = 0; i < 2; ++i) spawns.push_back(&s.CreateObject("Spawn").transform());
            exit = &s.CreateObject("Exit").transform();
            handler = &s.CreateObject("Customers").AddComponent<CustomerHandler>();
            handler->playerData = playerData;
            handler->pasturesHandler = list;
            handler->spawnningPoints = spawns;
            handler->exitPoint = exit;
        };
    }
    // Runs and notes the game time at which each pasture's spawning turned on.
    std::map<int, float> Watch(double seconds, std::map<int, float> started = {})
    {
        const int frames = int(seconds / kDt + 0.5);
        for (int f = 0; f <= frames; ++f) {
            for (int i = 0; i < pastureCount; ++i)
                if (Pasture(i).isSpawningCustomerValid && !started.count(i)) started[i] = app.time().time();
            if (f < frames) app.Frame(kDt);
        }
        return started;
    }
};

TEST_F(CustomerStartTest, ALaterStartStartsEveryUnlockedPastureThreeQuartersOfASecondApart)
{
    SetLevel(3);
    for (int i : {0, 1, 2}) SaveUnlocked(i);
    Load();
    const float t0 = app.time().time();
    const std::map<int, float> started = Watch(4.0);
    ASSERT_EQ(started.size(), 3u);  // the locked pastures ignore the call
    EXPECT_FLOAT_EQ(started.at(0), t0);
    EXPECT_NEAR(started.at(1) - t0, 0.75f, kDt + 1e-4);
    EXPECT_NEAR(started.at(2) - t0, 1.5f, kDt + 1e-4);
    EXPECT_EQ(Pasture(1).customerSpawnPoint, spawns);
    EXPECT_EQ(Pasture(1).exitPoint, exit);
}

TEST_F(CustomerStartTest, ANewGameWaitsForTheFirstUnlockThenStartsThatPastureASecondAndAHalfLater)
{
    SetLevel(0);
    Load();
    EXPECT_TRUE(Watch(3.0).empty());
    Pasture(0).UnLock();
    const float unlockedAt = app.time().time();
    const std::map<int, float> started = Watch(3.0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started.at(0) - unlockedAt, 1.5f, kDt + 1e-4);
}

}  // namespace
