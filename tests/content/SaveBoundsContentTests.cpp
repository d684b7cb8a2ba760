// The ranch's saved numbers are bounded by its designer data, and a damaged save starts the game
// with every value brought back into range, each reported once.
#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "animals/counter/AnimalCounter.h"
#include "animals/counter/AnimalCounterIcon.h"
#include "app/host/GameHost.h"
#include "content/SaveBoundsContent.h"
#include "core/data/PlayerData.h"
#include "engine/store/MemoryStore.h"

namespace {

// Whatever is written to std::cerr while it lives.
class CapturedErrors {
public:
    CapturedErrors() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(previous_); }
    std::string str() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

int LineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Plays a shipped game's start on store's contents.
struct DamagedSaveTest : ::testing::Test {
    std::unique_ptr<GameHost> host;
    std::string errors;

    void Start(std::unique_ptr<engine::MemoryStore> store)
    {
        CapturedErrors captured;
        host = std::make_unique<GameHost>(std::move(store), 3, 1080, 1920);
        host->Run(1.0);
        errors = captured.str();
    }
    int Saved(const std::string& key) const { return host->app().store().GetInt("#SAVE_KEY#_" + key, -99); }
};

}  // namespace

// The ranges come from the shipped tuning: 8 pastures, 5 purchases of each upgrade (+1 animal,
// +0.2 speed), capacity 10, pasture and pad tables, ten tutorial steps.
TEST(RanchSaveBoundsTest, EachRangeIsWhatThePlayCanReach)
{
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    const RanchContent content = LoadRanchContent(app);
    const SaveBounds bounds = RanchSaveBounds(content, app.store());
    struct Case {
        const char* key;
        int min;
        int max;
    };
    const Case cases[] = {
        {"Cash", 0, 9999999},
        {"Level", 0, 8},
        {"HuntCapacityPlayer", 10, 15},
        {"HuntCapacityUpgradePlayer", 1, 6},
        {"SpeedUpgradePlayer", 1, 6},
        {"Animals_Cow", 0, 10},  // a fresh backpack's capacity
        {"Animals_Rhino", 0, 10},
        {"PastureAnimals_0", 0, 10},
        {"PastureAnimals_7", 0, 16},
        {"Unlocker_Pasture0", 0, 10},
        {"Unlocker_Pasture7", 0, 1500},
        {"Unlocker_WorldExit", 0, 2050},
        {"MainTutorialStep", 0, 10},
        {"Stats_AnimalsCaught", 0, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        const SaveBounds::IntBound* bound = bounds.FindInt(std::string("#SAVE_KEY#_") + c.key);
        ASSERT_NE(bound, nullptr) << c.key;
        EXPECT_EQ(bound->min, c.min) << c.key;
        EXPECT_EQ(bound->max, c.max) << c.key;
    }
    const SaveBounds::FloatBound* speed = bounds.FindFloat("#SAVE_KEY#_SpeedPlayer_MoveSpeed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->min, 6.0f);
    float fastest = 6.0f;
    for (int purchase = 0; purchase < 5; ++purchase) fastest = fastest + 0.2f;  // as the purchases add it
    EXPECT_EQ(speed->max, fastest);

    // A bigger backpack carries more of each kind.
    app.store().SetInt("#SAVE_KEY#_HuntCapacityPlayer", 13);
    EXPECT_EQ(RanchSaveBounds(content, app.store()).FindInt("#SAVE_KEY#_Animals_Cow")->max, 13);
    app.store().SetInt("#SAVE_KEY#_HuntCapacityPlayer", 2000000000);
    EXPECT_EQ(RanchSaveBounds(content, app.store()).FindInt("#SAVE_KEY#_Animals_Cow")->max, 15);
}

TEST_F(DamagedSaveTest, HugeAndNegativeCountsStartClampedAndReportedOnce)
{
    auto store = std::make_unique<engine::MemoryStore>();
    const auto set = [&store](const std::string& key, int value) { store->SetInt("#SAVE_KEY#_" + key, value); };
    set("Level", 1);
    set("PastureUnlocked_Cow", 1);
    set("Unlocker_Pasture0Done", 1);
    set("Animals_Cow", 2000000000);  // once caught one by one at the start
    set("Animals_Giraffe", -5);
    set("HuntCapacityPlayer", -3);
    set("PastureAnimals_0", 2000000000);
    set("Unlocker_Pasture0", 2000000000);
    set("MainTutorialStep", 2000000000);
    set("HuntCapacityUpgradePlayer", 2000000000);
    set("Cash", std::numeric_limits<int>::max());
    set("Stats_AnimalsCaught", -3);
    store->SetFloat("#SAVE_KEY#_SpeedPlayer_MoveSpeed", std::numeric_limits<float>::quiet_NaN());
    Start(std::move(store));

    struct Expected {
        const char* key;
        int value;
        const char* line;
    };
    const Expected expected[] = {
        {"Cash", 9999999, "saved #SAVE_KEY#_Cash = 2147483647 is out of range [0, 9999999]; using 9999999"},
        {"HuntCapacityPlayer", 10, "saved #SAVE_KEY#_HuntCapacityPlayer = -3 is out of range [10, 15]; using 10"},
        {"HuntCapacityUpgradePlayer", 6,
         "saved #SAVE_KEY#_HuntCapacityUpgradePlayer = 2000000000 is out of range [1, 6]; using 6"},
        {"Animals_Cow", 10, "saved #SAVE_KEY#_Animals_Cow = 2000000000 is out of range [0, 10]; using 10"},
        {"Animals_Giraffe", 0, "saved #SAVE_KEY#_Animals_Giraffe = -5 is out of range [0, 10]; using 0"},
        {"PastureAnimals_0", 10, "saved #SAVE_KEY#_PastureAnimals_0 = 2000000000 is out of range [0, 10]; using 10"},
        {"Unlocker_Pasture0", 10, "saved #SAVE_KEY#_Unlocker_Pasture0 = 2000000000 is out of range [0, 10]; using 10"},
        {"MainTutorialStep", 10, "saved #SAVE_KEY#_MainTutorialStep = 2000000000 is out of range [0, 10]; using 10"},
        {"Stats_AnimalsCaught", 0, "saved #SAVE_KEY#_Stats_AnimalsCaught = -3 is out of range [0, 2147483647]; using 0"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(Saved(e.key), e.value) << e.key;
        EXPECT_NE(errors.find(std::string("lasso: ") + e.line + "\n"), std::string::npos) << e.line << "\n" << errors;
    }
    // The fastest walk is five float additions of 0.2 to 6, which is just short of 7.
    EXPECT_NE(errors.find("lasso: saved #SAVE_KEY#_SpeedPlayer_MoveSpeed = nan is out of range [6, 6.999999]; using 6\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(LineCount(errors), static_cast<int>(std::size(expected)) + 1) << errors;
    EXPECT_EQ(host->app().store().GetFloat("#SAVE_KEY#_SpeedPlayer_MoveSpeed"), 6.0f);

    // The game plays on the clamped values: the backpack and its counter agree.
    const PlayerData& data = *host->content().playerData;
    EXPECT_EQ(data.allHutedAnimalInfo.at(AnimalKind::Cow), 10);
    EXPECT_EQ(data.currentHuntedAnimalCount, 10);
    ASSERT_NE(AnimalCounter::Instance(), nullptr);
    EXPECT_EQ(AnimalCounter::Instance()->animalKindCounter.at(AnimalKind::Cow)->AnimalCount(), 10);
}

TEST_F(DamagedSaveTest, ARestartClampsWhatWasWrittenSince)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", 1);
    Start(std::move(store));
    EXPECT_EQ(errors, "");  // a sound save says nothing

    host->app().store().SetInt("#SAVE_KEY#_Level", -4);
    CapturedErrors captured;
    host->Restart();
    EXPECT_EQ(Saved("Level"), 0);  // before the first frame: the driver's replies read it from there
    host->Run(0.5);
    EXPECT_EQ(captured.str(), "lasso: saved #SAVE_KEY#_Level = -4 is out of range [0, 8]; using 0\n");
    EXPECT_EQ(Saved("Level"), 0);
}
