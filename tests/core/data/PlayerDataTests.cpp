// The player's persisted numbers: key scheme, fresh-install values, additive arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/PlayerDataContent.h"
#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SavedBool.h"
#include "core/data/SpeedEntity.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/events/OnSpeedChangedEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/math/Saturate.h"
#include "engine/store/MemoryStore.h"

namespace {

// Stems that differ from the shipped ones, so the tests show the scheme, not the content.
const PlayerDataTuning kTuning{
    .cash = {.saveKey = "money", .defaulValue = 12.9f},
    .level = {.saveKey = "lvl", .defaulValue = 1.7f},
    .animals = {.saveKey = "carry_", .defaulValue = -0.5f},
    .capacity = {.saveKey = "cap", .defaulValue = 10.2f, .upgradeKey = "capUp"},
    .speed = {.saveKey = "spd", .defaulValue = 0.25f, .upgradeKey = "spdUp"},
};

// Gives each test an empty store and entities built from the tuning above. The scene holds the
// events manager because changing an amount can raise an event, which needs its channels assigned.
struct PlayerDataTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    PlayerData* data = nullptr;
    engine::KeyValueStore& store() { return app.store(); }

    void SetUp() override
    {
        data = &CreatePlayerData(app.assets(), kTuning);
        app.AddScene({"s", [](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                      }});
        app.LoadScene(0);
    }
};

}  // namespace

TEST(SaveKeyTest, PrefixIsPrependedWithoutSeparator)
{
    EXPECT_EQ(GameManager::GetSaveKey("Cash"), "#SAVE_KEY#_Cash");
    // An empty stem gives the bare prefix, whose underscore is the one mark between it and a stem.
    EXPECT_EQ(GameManager::GetSaveKey(""), "#SAVE_KEY#_");
    EXPECT_EQ(GameManager::_SaveKey, "#SAVE_KEY#_");
}

TEST_F(PlayerDataTest, FreshInstallReadsTheTruncatedDefaultsAndUpgradeLevelOne)
{
    // Whole-number entities cut the fraction off the designer's default: 12.9 reads as 12 and 1.7
    // as 1.
    EXPECT_EQ(data->cashEntity->GetAmount(), 12.0f);
    EXPECT_EQ(data->levelEntity->GetAmount(), 1.0f);
    EXPECT_EQ(data->animlasEntity->GetAmount("Cow"), 0.0f);  // -0.5 truncates toward zero
    EXPECT_EQ(data->huntCapacityEntity->GetAmount("Player"), 10.0f);
    EXPECT_FLOAT_EQ(data->speedEntity->GetAmount("Player_MoveSpeed"), 0.25f);  // float: not truncated
    EXPECT_EQ(data->huntCapacityEntity->GetUpgradeLevel("Player"), 1);
    EXPECT_EQ(data->speedEntity->GetUpgradeLevel("Player"), 1);
    EXPECT_TRUE(store().Entries().empty());  // reading writes nothing
}

TEST_F(PlayerDataTest, KeysFollowTheSchemeAndNullOrEmptySuffixMeanTheStemAlone)
{
    store().SetInt("#SAVE_KEY#_money", 40);
    // Both ways of giving no suffix must reach the key written above; a miss would return the
    // default of 12 instead of 40.
    EXPECT_EQ(data->cashEntity->GetAmount({}), 40.0f);
    EXPECT_EQ(data->cashEntity->GetAmount(""), 40.0f);

    data->animlasEntity->SetAmount(2, "Zebra");
    // SetAmount adds to the current amount, which is the default while nothing is stored. Capacity
    // goes from 10 (10.2 cut) to 15, and speed from 0.25 to 0.75.
    data->huntCapacityEntity->SetAmount(5, "Player");
    data->speedEntity->SetAmount(0.5f, "Player_MoveSpeed");
    data->huntCapacityEntity->SetUpgradeLevel("Player");
    data->speedEntity->SetUpgradeLevel("Player");
    EXPECT_EQ(store().GetInt("#SAVE_KEY#_carry_Zebra", -9), 2);
    EXPECT_EQ(store().GetInt("#SAVE_KEY#_capPlayer", -9), 15);
    EXPECT_FLOAT_EQ(store().GetFloat("#SAVE_KEY#_spdPlayer_MoveSpeed", -9), 0.75f);
    EXPECT_EQ(store().GetInt("#SAVE_KEY#_capUpPlayer", -9), 2);  // fresh install: 1 + 1
    EXPECT_EQ(store().GetInt("#SAVE_KEY#_spdUpPlayer", -9), 2);
    // HasKey tells whether something was stored, not whether an amount can be read: Rhino still
    // has a default but no key.
    EXPECT_TRUE(data->animlasEntity->HasKey("Zebra"));
    EXPECT_FALSE(data->animlasEntity->HasKey("Rhino"));
}

TEST_F(PlayerDataTest, SetAmountAddsWithEachEntitysTruncation)
{
    struct Case {
        const char* what;
        Finances* entity;
        const char* key;  // the full store key of entity + suffix
        const char* suffix;
        float stored;
        float amount;
        float expected;
    };
    // The rows separate two ways of cutting fractions. Cash and capacity cut the added amount
    // first, so 5 and -0.5 give 5 + 0 = 5. Level and animals cut the sum, so the same pair gives
    // 4.5, which becomes 4. With positive amounts both ways agree: 5 and 2.7 give 7.
    const std::vector<Case> cases{
        {"cash spends", data->cashEntity, "#SAVE_KEY#_money", "", 100, -30, 70},
        {"cash truncates each operand", data->cashEntity, "#SAVE_KEY#_money", "", 5, 2.7f, 7},
        {"cash drops a negative fraction", data->cashEntity, "#SAVE_KEY#_money", "", 5, -0.5f, 5},
        {"cash may go below zero", data->cashEntity, "#SAVE_KEY#_money", "", 5, -8, -3},
        {"level truncates the sum", data->levelEntity, "#SAVE_KEY#_lvl", "", 5, 2.7f, 7},
        {"level loses a negative fraction", data->levelEntity, "#SAVE_KEY#_lvl", "", 5, -0.5f, 4},
        {"animals like level", data->animlasEntity, "#SAVE_KEY#_carry_Cow", "Cow", 3, -0.5f, 2},
        {"capacity like cash", data->huntCapacityEntity, "#SAVE_KEY#_capPlayer", "Player", 10, 2.9f, 12},
        {"speed adds floats", data->speedEntity, "#SAVE_KEY#_spdPlayer_MoveSpeed", "Player_MoveSpeed", 0.4f, 0.2f, 0.6f},
    };
    for (const Case& c : cases) {
        // Amounts accumulate, so each case starts from an empty store to keep the previous result
        // out of its sum.
        store().DeleteAll();
        // Speed is kept as a float and the others as ints, so the starting value has to be written
        // in the type its entity reads.
        if (c.entity == data->speedEntity) store().SetFloat(c.key, c.stored);
        else store().SetInt(c.key, static_cast<int>(c.stored));
        // Reading the starting value back first makes a wrong key fail here, and not later as a
        // puzzling sum.
        ASSERT_FLOAT_EQ(c.entity->GetAmount(c.suffix), c.stored) << c.what;
        c.entity->SetAmount(c.amount, c.suffix);
        EXPECT_FLOAT_EQ(c.entity->GetAmount(c.suffix), c.expected) << c.what;
    }
}

// Capacity raises two events, first the hunt event with -1 and then its own. Speed raises one,
// marked temporary with amount 0, although the stored speed did change, so a listener cannot learn
// the new speed from the event.
TEST_F(PlayerDataTest, CapacityAndSpeedChangesAreAnnouncedInOrder)
{
    std::vector<std::string> heard;
    auto onHunt = [&](int amount) { heard.push_back("hunt " + std::to_string(amount)); };
    auto onCapacity = [&] { heard.push_back("capacity"); };
    auto onSpeed = [&](SpeedChange change) {
        heard.push_back(std::string("speed ") + (change.isChangePermenant ? "permanent " : "temporary ") +
                        std::to_string(change.tmpAmount));
    };
    // The callbacks are bound to the addresses of local lambdas, so they have to be removed again
    // before this test returns.
    OnHuntAnimalEvent::Register(OnHuntAnimalEvent::Callback::Bind(&onHunt));
    OnHunterCapacityChangedEvent::Register(OnHunterCapacityChangedEvent::Callback::Bind(&onCapacity));
    OnSpeedChangedEvent::Register(OnSpeedChangedEvent::Callback::Bind(&onSpeed));

    data->huntCapacityEntity->SetAmount(1, "Player");
    data->speedEntity->SetAmount(0.1f, "Player_MoveSpeed");
    data->cashEntity->SetAmount(5);   // the callers of these three raise their own channels
    data->levelEntity->SetAmount(1);
    data->animlasEntity->SetAmount(1, "Cow");
    // The last entry has six decimals because std::to_string prints floats that way. The list ends
    // there, so the cash, level and animal changes raised none of these three events.
    EXPECT_EQ(heard, (std::vector<std::string>{"hunt -1", "capacity", "speed temporary 0.000000"}));

    // Binding the same lambda again names the same listener, so this removes just that one, while
    // the two calls below clear their whole channels.
    OnHuntAnimalEvent::UnRegister(OnHuntAnimalEvent::Callback::Bind(&onHunt));
    OnHunterCapacityChangedEvent::ClearListiner();
    OnSpeedChangedEvent::ClearListiner();
}

TEST_F(PlayerDataTest, EntitiesAreAlwaysAvailableAndSaveKeysUnchanged)
{
    EXPECT_TRUE(data->cashEntity->IsThisAvailable());
    EXPECT_THROW(data->levelEntity->SetIsThisAvailable(false), std::logic_error);
    // Save and LoadSave take the complete key: the store holds "plain" without the prefix that the
    // amounts get.
    data->cashEntity->Save("plain", 3);
    data->speedEntity->Save("plainF", 1.5f);
    EXPECT_EQ(store().GetInt("plain"), 3);
    EXPECT_EQ(data->cashEntity->LoadSave("plain", 0), 3);
    EXPECT_FLOAT_EQ(data->speedEntity->LoadSave("plainF", 0.0f), 1.5f);
    EXPECT_EQ(data->cashEntity->LoadSave("absent", 8), 8);
}

TEST(SavedBoolTest, OnlyAStoredOneReadsAsTrue)
{
    engine::MemoryStore store;
    struct Case {
        int stored;
        bool expected;
    };
    // Each stored value is read with both defaults, which shows that the default counts only for
    // an absent key. A stored 2 reads as false even when the default is true.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{11, false}}) {
        store.SetInt("k", c.stored);
        EXPECT_EQ(SavedBool::Read(store, "k", true), c.expected) << c.stored;
        EXPECT_EQ(SavedBool::Read(store, "k", false), c.expected) << c.stored;
    }
    EXPECT_TRUE(SavedBool::Read(store, "absent", true));
    EXPECT_FALSE(SavedBool::Read(store, "absent", false));
    SavedBool::Write(store, "w", true);
    EXPECT_EQ(store.GetInt("w", -1), 1);
    SavedBool::Write(store, "w", false);
    // The fallback of -1 tells a written 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("w", -1), 0);
}

// Whole amounts stay exact through the float interface and stop at the entity's limit instead of
// wrapping: the limit is at most 2^24, where every whole number still fits a float exactly.
TEST_F(PlayerDataTest, WholeAmountsSaturateAtTheLimitAndNeverWrap)
{
    // This is 16777216. The next whole number, 16777217, has no float of its own and would round
    // back to it, so a larger limit could not survive the float interface.
    constexpr int kExact = 1 << 24;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Finances* entity;
        const char* key;
        const char* suffix;
        int stored;
        float amount;
        int expected;
        // Rows that leave this out use the exact-float limit; the designer row sets its own.
        int maxAmount = kExact;
    };
    // The limit holds on both sides, so a sum below -16777216 stops there. The designer row adds
    // 25 to 9999990 and gets 9999999 instead of 10000015. The level row needs a sum more precise
    // than float: 16777215.5 would round up to 16777216 as a float before the cut, while the exact
    // sum cuts to 16777215.
    const std::vector<Case> cases{
        {"cash reaches the last exact whole number", data->cashEntity, "#SAVE_KEY#_money", "", kExact - 1, 1, kExact},
        {"cash at the limit stays there", data->cashEntity, "#SAVE_KEY#_money", "", kExact, 1, kExact},
        {"a damaged int-max cash saturates", data->cashEntity, "#SAVE_KEY#_money", "", INT_MAX, 1, kExact},
        {"a damaged int-min cash saturates", data->cashEntity, "#SAVE_KEY#_money", "", INT_MIN, -1, -kExact},
        {"a huge payment saturates", data->cashEntity, "#SAVE_KEY#_money", "", 5, 3e9f, kExact},
        {"a NaN amount adds nothing", data->cashEntity, "#SAVE_KEY#_money", "", 70, kNaN, 70},
        {"a designer limit below 2^24", data->cashEntity, "#SAVE_KEY#_money", "", 9999990, 25, 9999999, 9999999},
        {"level takes the exact sum", data->levelEntity, "#SAVE_KEY#_lvl", "", kExact - 1, 0.5f, kExact - 1},
        {"a damaged level saturates", data->levelEntity, "#SAVE_KEY#_lvl", "", INT_MAX, 1, kExact},
        {"animals spent from a damaged count", data->animlasEntity, "#SAVE_KEY#_carry_Cow", "Cow", INT_MAX, -1, kExact},
        {"capacity like cash", data->huntCapacityEntity, "#SAVE_KEY#_capPlayer", "Player", INT_MAX, 1, kExact},
    };
    for (const Case& c : cases) {
        store().DeleteAll();
        // The limit is reached through the whole-number entity type, as the table holds plain
        // Finances pointers. A null here means a row names an entity that does not store ints.
        auto* whole = dynamic_cast<SavableEntity<int>*>(c.entity);
        ASSERT_NE(whole, nullptr) << c.what;
        whole->maxAmount = c.maxAmount;
        store().SetInt(c.key, c.stored);
        c.entity->SetAmount(c.amount, c.suffix);
        // The stored int is checked directly, and then the value as read through the float
        // interface, so an error in either is told apart.
        EXPECT_EQ(store().GetInt(c.key, -9), c.expected) << c.what;
        EXPECT_EQ(engine::SaturatingInt(c.entity->GetAmount(c.suffix)), c.expected) << c.what << " (round trip)";
        // The entities outlive the case, so a lowered limit has to be put back before the next
        // row.
        whole->maxAmount = kExact;
    }
}

// Upgrade levels rise by one and are not held to the 2^24 limit of the amounts. At INT_MAX another
// step would overflow, so the level has to stay as it is.
TEST_F(PlayerDataTest, AnUpgradeLevelAtTheIntLimitStaysThere)
{
    store().SetInt("#SAVE_KEY#_capUpPlayer", INT_MAX);
    data->huntCapacityEntity->SetUpgradeLevel("Player");
    EXPECT_EQ(data->huntCapacityEntity->GetUpgradeLevel("Player"), INT_MAX);
}
