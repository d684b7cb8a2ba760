// A new game played by touch alone, as a phone player would, from the first touch through the ten
// tutorial steps: the first pad paid by standing on it, the level-up page closed by tapping its
// button, cows caught, unloaded, sold and their notes collected, the second pad paid, giraffes
// caught and sold, a backpack upgrade bought on the upgrade page, and the horse taken out of
// the stable and brought back. Every figure survives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalInfo.h"
#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "engine/store/MemoryStore.h"
#include "tests/app/TouchPlay.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

using namespace touch_play;
using nlohmann::json;

json StateOf(const GameHost& host) { return json::parse(host.StateJson()); }
int Cash(const GameHost& host) { return StateOf(host).at("cash"); }
int Level(const GameHost& host) { return StateOf(host).at("level"); }
int Step() { return TutorialManager::Instance() ? TutorialManager::Instance()->CurrentTutorialStep() : -1; }
json Page(const GameHost& host) { return StateOf(host).at("page"); }

// Animals of one kind in the backpack.
int Carried(const GameHost& host, AnimalKind kind)
{
    const AnimalInfo* info = host.content().animals.InfoOf(kind);
    return StateOf(host).at("carried").at(info->animalName);
}

const json& PastureState(const json& state, int index) { return state.at("pastures").at(index); }

struct Spots {
    std::vector<engine::Vector3> pads, gates;
    engine::Vector3 cashier, collector, upgrade, stable;
};

Spots ReadSpots(const GameHost& host)
{
    const json places = json::parse(host.PlacesJson());
    Spots spots;
    for (const auto& pasture : places.at("pastures")) {
        spots.pads.push_back(Place(pasture.at("pad")));
        spots.gates.push_back(Place(pasture.at("gate")));
    }
    spots.cashier = Place(places.at("cashier"));
    spots.collector = Place(places.at("collector"));
    spots.upgrade = Place(places.at("upgrade"));
    spots.stable = Place(places.at("stable"));
    return spots;
}

// The market's middle road: the aisle at z = 0, from the start north to the path and the wild.
constexpr float kAisle = 0.0f;
const engine::Vector3 kPathMouth{-RanchLayout::kPathStart, 0.0f, kAisle};
const engine::Vector3 kWildEdge{-RanchLayout::kPathEnd - 2.0f, 0.0f, kAisle};

bool InWild(GameHost& host) { return -HunterPosition(host).x > RanchLayout::kPathEnd; }

// From anywhere on the market to a spot beside the aisle: along the aisle first, then across.
bool WalkOnMarket(GameHost& host, const engine::Vector3& to, float near = 0.35f)
{
    const engine::Vector3 at = HunterPosition(host);
    std::vector<engine::Vector3> way;
    if (std::abs(at.z - kAisle) > 1.0f) way.push_back({at.x, 0.0f, kAisle});
    way.push_back({to.x, 0.0f, kAisle});
    way.push_back(to);
    return WalkTo(host, way, near, 60.0);
}

bool WalkToWild(GameHost& host)
{
    const engine::Vector3 at = HunterPosition(host);
    std::vector<engine::Vector3> way;
    if (std::abs(at.z - kAisle) > 1.0f) way.push_back({at.x, 0.0f, kAisle});
    way.push_back(kPathMouth);
    way.push_back(kWildEdge);
    return WalkTo(host, way, 1.0f, 60.0);
}

bool WalkBackToMarket(GameHost& host)
{
    return WalkTo(host, {kWildEdge, kPathMouth, {-RanchLayout::kPathStart + 3.0f, 0.0f, kAisle}}, 1.0f, 60.0);
}

// The nearest wild animal of one kind, or null.
const Animal* NearestWild(GameHost& host, AnimalKind kind)
{
    std::vector<Animal*> animals;
    host.app().activeScene().FindObjectsOfType<Animal>(animals);
    const engine::Vector3 from = HunterPosition(host);
    const Animal* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Animal* a : animals) {
        if (a->pasture || a->AnimalKind() != kind) continue;
        const float d = FlatDistance(a->transform().position(), from);
        if (d < bestDistance) best = a, bestDistance = d;
    }
    return best;
}

// Out in the wild, the thumb held down and chasing the nearest animal of `kind`, until `carried`
// animals of that kind are in the backpack.
template <class Done>
bool HuntUntil(GameHost& host, AnimalKind kind, Done done, double most = 240.0)
{
    if (!InWild(host) && !WalkToWild(host)) return false;
    const double start = host.app().time().time();
    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    while (!done() && host.app().time().time() - start < most) {
        const Animal* animal = NearestWild(host, kind);
        const engine::Vector3 toward = animal ? animal->transform().position() : RanchLayout::WildCentre();
        for (int i = 0; i < 10; ++i) Steer(host, toward);
    }
    host.PointerUp(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    return done();
}

bool Hunt(GameHost& host, AnimalKind kind, int carried, double most = 240.0)
{
    return HuntUntil(host, kind, [&] { return Carried(host, kind) >= carried; }, most);
}

// At a pasture's gate until the backpack holds none of its kind or the pasture is full.
bool Unload(GameHost& host, const Spots& spots, int pasture)
{
    if (InWild(host) && !WalkBackToMarket(host)) return false;
    if (!WalkOnMarket(host, spots.gates[static_cast<std::size_t>(pasture)])) return false;
    const std::string kind = PastureState(StateOf(host), pasture).at("kind");
    return RunUntil(
        host,
        [&] {
            const json state = StateOf(host);
            const json& p = PastureState(state, pasture);
            return state.at("carried").at(kind) == 0 || p.at("count") == p.at("capacity");
        },
        20.0);
}

// On the cashier's mat while the customers pay, then over the notes until they are all picked up.
void TakeThePayments(GameHost& host, const Spots& spots, double wait)
{
    WalkOnMarket(host, spots.cashier);
    host.Run(wait);
    WalkOnMarket(host, spots.collector);
    RunUntil(host, [&] { return StateOf(host).at("notes") == 0; }, 20.0);
}

// Sells cows until the cash reaches `target`: hunts a backpack, unloads it, takes the payments.
bool EarnWith(GameHost& host, const Spots& spots, int pasture, AnimalKind kind, int target, double most = 900.0)
{
    const double start = host.app().time().time();
    while (Cash(host) < target) {
        if (host.app().time().time() - start > most) return false;
        const json state = StateOf(host);
        const int room = PastureState(state, pasture).at("capacity").get<int>() -
                         PastureState(state, pasture).at("count").get<int>();
        int others = 0;  // carried animals of other kinds take backpack room too
        for (const auto& [name, count] : state.at("carried").items())
            if (name != host.content().animals.InfoOf(kind)->animalName) others += count.get<int>();
        const int wanted = std::min(room, state.at("capacity").get<int>() - others);
        if (wanted > 0 && !Hunt(host, kind, wanted)) return false;
        if (!Unload(host, spots, pasture)) return false;
        TakeThePayments(host, spots, 25.0);
    }
    return true;
}

// Stands still on a pay pad until its pasture opens.
bool PayPad(GameHost& host, const Spots& spots, int pasture)
{
    if (InWild(host) && !WalkBackToMarket(host)) return false;
    if (!WalkOnMarket(host, spots.pads[static_cast<std::size_t>(pasture)], 0.5f)) return false;
    return RunUntil(host, [&] { return PastureState(StateOf(host), pasture).at("unlocked") == true; }, 20.0);
}

// The level-up page opens after an unlock, its OK button comes in, a tap closes it.
::testing::AssertionResult CloseLevelUpPage(GameHost& host, int level)
{
    if (!RunUntil(host, [&] { return Page(host) == "levelUp"; }, 3.0))
        return ::testing::AssertionFailure() << "no level-up page";
    if (Level(host) != level) return ::testing::AssertionFailure() << "the page shows level " << Level(host);
    if (ButtonShown(host, "LevelUpOkButton")) return ::testing::AssertionFailure() << "OK shown at once";
    if (!RunUntil(host, [&] { return ButtonShown(host, "LevelUpOkButton"); }, 6.0))
        return ::testing::AssertionFailure() << "the OK button never came: " << host.UiJson();
    if (!TapButton(host, "LevelUpOkButton")) return ::testing::AssertionFailure() << "OK not tappable";
    if (!RunUntil(host, [&] { return Page(host).is_null(); }, 3.0))
        return ::testing::AssertionFailure() << "the page stays open";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ProgressionScenarioTest, AFreshGameRunsThroughAllTenTutorialStepsByTouch)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 7, 1080, 1920);
    host.UseSeededBytes();
    host.Run(1.0);
    const Spots spots = ReadSpots(host);
    ASSERT_EQ(Level(host), 0);
    ASSERT_EQ(Step(), 0);
    ASSERT_EQ(PastureState(StateOf(host), 0).at("price"), Cash(host)) << "the first pad costs the starting cash";

    // Step 0: the first pad, paid by standing on it, and the level-up page.
    ASSERT_TRUE(PayPad(host, spots, 0)) << Where(host);
    EXPECT_EQ(Cash(host), 0);
    ASSERT_TRUE(CloseLevelUpPage(host, 1)) << Where(host);
    ASSERT_EQ(Step(), 1);

    // Steps 1–4: three tutorial cows, the walk to their pasture, the cashier and the notes.
    ASSERT_TRUE(Hunt(host, AnimalKind::Cow, 3)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() >= 2; }, 5.0)) << Where(host);
    ASSERT_TRUE(Unload(host, spots, 0)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() >= 3; }, 5.0)) << Where(host);
    const int price1 = PastureState(StateOf(host), 1).at("price");
    ASSERT_TRUE(EarnWith(host, spots, 0, AnimalKind::Cow, price1)) << Where(host);
    EXPECT_EQ(Step(), 5) << "the cashier and the notes are behind";

    // Step 5: the second pad with the first sales' money; the level-up page again.
    ASSERT_TRUE(PayPad(host, spots, 1)) << Where(host);
    ASSERT_TRUE(CloseLevelUpPage(host, 2)) << Where(host);
    ASSERT_EQ(Step(), 6);

    // Steps 6–7: giraffes for the second pasture, three caught while the lesson runs (the guide
    // shows while the field holds one of its marked giraffes), then the walk to their pasture.
    const TutorialHelper& lesson = *host.content().tutorial.secondCatch;
    ASSERT_TRUE(HuntUntil(host, AnimalKind::Giraffe, [&] { return lesson.performedCount >= lesson.performCount; }))
        << Where(host);
    EXPECT_EQ(Step(), 7);
    ASSERT_TRUE(Unload(host, spots, 1)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() >= 8; }, 5.0)) << Where(host);

    // Step 8: once the cash reaches 100 the guide points at the upgrade point; a backpack upgrade.
    ASSERT_TRUE(EarnWith(host, spots, 1, AnimalKind::Giraffe, 100)) << Where(host);
    const int capacity = StateOf(host).at("capacity");
    ASSERT_TRUE(WalkOnMarket(host, spots.upgrade)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return Page(host) == "upgrade"; }, 3.0)) << Where(host);
    ASSERT_TRUE(TapButton(host, "CapacityUpgradeButton")) << host.UiJson();
    EXPECT_EQ(StateOf(host).at("capacity"), capacity + 1);
    ASSERT_EQ(Step(), 9);
    ASSERT_TRUE(TapButton(host, "UpgradeCloseButton")) << host.UiJson();
    EXPECT_TRUE(Page(host).is_null());

    // Step 9: the horse. Mount at the stable, ride toward the market (the horse stops at its floor
    // and the guide points back), ride back and dismount.
    ASSERT_TRUE(WalkToWild(host)) << Where(host);
    ASSERT_TRUE(WalkTo(host, {spots.stable}, 0.4f, 30.0)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return StateOf(host).at("player").at("riding") == true; }, 5.0)) << Where(host);
    // The horse will not set foot on the market floor.
    EXPECT_FALSE(WalkTo(host, {{kWildEdge.x, 0.0f, 1.0f}, kWildEdge, kPathMouth}, 0.5f, 12.0));
    EXPECT_LT(HunterPosition(host).x, -RanchLayout::kPathStart);
    EXPECT_TRUE(TutorialManager::Instance()->isSettingTutorialValid) << "the guide points back to the stable";
    ASSERT_TRUE(WalkTo(host, {kWildEdge, spots.stable}, 0.4f, 30.0)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return StateOf(host).at("player").at("riding") == false; }, 5.0)) << Where(host);
    EXPECT_EQ(Step(), 10) << "the tutorial is over";

    // Everything is kept over a restart.
    const json before = StateOf(host);
    host.Restart();
    host.Run(1.0);
    const json after = StateOf(host);
    for (const char* field : {"level", "cash", "capacity", "tutorialStep"}) EXPECT_EQ(after.at(field), before.at(field)) << field;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(PastureState(after, i).at("unlocked"), true);
    EXPECT_EQ(PastureState(after, 2).at("price"), PastureState(before, 2).at("price"));
    EXPECT_TRUE(after.at("page").is_null()) << "no page reopens by itself";
}
