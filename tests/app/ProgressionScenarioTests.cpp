// A new game played by touch alone, as a phone player would, from the first touch through the ten
// tutorial steps: the first pad paid by standing on it, the level-up page closed by tapping its
// button, cows caught, unloaded, sold and their notes collected, the second pad paid, giraffes
// caught and sold, a backpack upgrade bought on the upgrade page, and the horse taken out of
// the stable and brought back. Every figure survives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "progression/unlock/WorldExitPageHandler.h"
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
    // Round the stable by its north side: it stands beside the path's mouth.
    const engine::Vector3 at = HunterPosition(host);
    const engine::Vector3 clear{kWildEdge.x - 6.0f, 0.0f, at.z};
    return WalkTo(host, {clear, {clear.x, 0.0f, kAisle}, kWildEdge, kPathMouth, {-RanchLayout::kPathStart + 3.0f, 0.0f, kAisle}},
                  1.0f, 60.0);
}

// Out in the wild with the thumb held down, chasing the nearest animal of the kinds wanted until
// `done` holds or `most` seconds have passed. A chase that has not caught its animal in 10 s gives
// it up for a while, as a player would: the cone may be held by an animal the player's level does
// not allow yet, or the animal keeps out of reach. Held up by a fence or a wall, the thumb pushes
// toward the middle of the wild for a second.
template <class Kinds, class Done>
bool Chase(GameHost& host, Kinds kindsWanted, Done done, double most)
{
    if (!InWild(host) && !WalkToWild(host)) return false;
    const double start = host.app().time().time();
    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    std::vector<std::pair<const Animal*, double>> givenUp;  // until when
    const Animal* chased = nullptr;
    double chaseStart = 0.0;
    while (!done() && host.app().time().time() - start < most) {
        const double now = host.app().time().time();
        const std::vector<AnimalKind> kinds = kindsWanted();
        givenUp.erase(std::remove_if(givenUp.begin(), givenUp.end(), [now](const auto& g) { return g.second < now; }),
                      givenUp.end());
        const bool stillWild = chased && !chased->pasture && !chased->animalValues->hasAnimalHunted &&
                               chased->gameObject().activeInHierarchy();
        if (stillWild && now - chaseStart > 10.0) givenUp.emplace_back(chased, now + 20.0);
        if (!stillWild || now - chaseStart > 10.0) {
            chased = nullptr;
            std::vector<Animal*> animals;
            host.app().activeScene().FindObjectsOfType<Animal>(animals);
            float bestDistance = std::numeric_limits<float>::infinity();
            for (const Animal* a : animals) {
                if (a->pasture || a->animalValues->hasAnimalHunted) continue;
                if (std::find(kinds.begin(), kinds.end(), a->AnimalKind()) == kinds.end()) continue;
                if (std::any_of(givenUp.begin(), givenUp.end(), [a](const auto& g) { return g.first == a; })) continue;
                const float d = FlatDistance(a->transform().position(), HunterPosition(host));
                if (d < bestDistance) chased = a, bestDistance = d;
            }
            chaseStart = now;
        }
        const engine::Vector3 toward = chased ? chased->transform().position() : RanchLayout::WildCentre();
        const engine::Vector3 before = HunterPosition(host);
        for (int i = 0; i < 30; ++i) Steer(host, toward);
        if (FlatDistance(before, HunterPosition(host)) < 0.5f)
            for (int i = 0; i < 60; ++i) Steer(host, RanchLayout::WildCentre());
    }
    host.PointerUp(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
    return done();
}

template <class Done>
bool HuntUntil(GameHost& host, AnimalKind kind, Done done, double most = 240.0)
{
    return Chase(host, [kind] { return std::vector<AnimalKind>{kind}; }, done, most);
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

// ---- The whole game, for measuring the content's pace ----

int CustomersIn(const GameHost& host, const std::string& state)
{
    int n = 0;
    const json all = StateOf(host);
    for (const auto& customer : all.at("customers")) n += customer.at("state") == state ? 1 : 0;
    return n;
}

// The kinds of the open pastures that still have room for what the backpack holds.
std::vector<AnimalKind> KindsWanted(const GameHost& host)
{
    const json state = StateOf(host);
    std::vector<AnimalKind> kinds;
    for (const auto& p : state.at("pastures")) {
        if (p.at("unlocked") != true) continue;
        const std::string name = p.at("kind");
        const int room = p.at("capacity").get<int>() - p.at("count").get<int>() - state.at("carried").at(name).get<int>();
        if (room <= 0) continue;
        for (const auto& [kind, info] : host.content().animals.infos)
            if (info && info->animalName == name) kinds.push_back(kind);
    }
    return kinds;
}

int CarriedTotal(const GameHost& host)
{
    int total = 0;
    const json state = StateOf(host);
    for (const auto& [name, count] : state.at("carried").items()) total += count.get<int>();
    return total;
}

// One trip: out to the wild, a backpack of whatever the open pastures want, back to their gates,
// the payments taken and the notes collected.
void Trip(GameHost& host, const Spots& spots)
{
    Chase(
        host, [&] { return KindsWanted(host); },
        [&] { return CarriedTotal(host) >= StateOf(host).at("capacity").get<int>() || KindsWanted(host).empty(); }, 150.0);
    if (StateOf(host).at("player").at("riding") == true) {  // the chase crossed the stable's mat
        WalkTo(host, {spots.stable}, 0.4f, 30.0);
        RunUntil(host, [&] { return StateOf(host).at("player").at("riding") == false; }, 5.0);
        WalkTo(host, {kWildEdge}, 1.0f, 30.0);
    }
    WalkBackToMarket(host);
    const json state = StateOf(host);
    for (const auto& p : state.at("pastures"))
        if (p.at("unlocked") == true && state.at("carried").at(p.at("kind").get<std::string>()) > 0)
            Unload(host, spots, p.at("index"));
    WalkOnMarket(host, spots.cashier);
    RunUntil(host, [&] { return CustomersIn(host, "Customer State PayOut") + CustomersIn(host, "Customer State Buy") == 0; },
             30.0);
    WalkOnMarket(host, spots.collector);
    RunUntil(host, [&] { return StateOf(host).at("notes") == 0; }, 20.0);
}

}  // namespace

// Not part of the test run: plays a whole game to the world exit the way the scenario above
// plays the tutorial, and prints when each level came, to see how long the content takes.
// Run with --gtest_also_run_disabled_tests --gtest_filter='*WholeGame*' on a release build.
TEST(ProgressionScenarioTest, DISABLED_WholeGameToTheWorldExit)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 7, 1080, 1920);
    host.UseSeededBytes();
    host.app().store().SetInt("#SAVE_KEY#_MainTutorialIsFinished", 0);  // the tutorial's guide aside
    host.Run(1.0);
    const Spots spots = ReadSpots(host);
    const json places = json::parse(host.PlacesJson());
    const engine::Vector3 exitPad = Place(places.at("exit"));
    int trips = 0;
    for (int next = 0; next <= 8; ++next) {
        const bool exit = next == 8;
        const auto price = [&] {
            const json state = StateOf(host);
            return exit ? state.at("exit").at("price").get<int>() : PastureState(state, next).at("price").get<int>();
        };
        while (Cash(host) < price() && host.app().time().time() < 4.0 * 3600.0) {
            Trip(host, spots);
            ++trips;
        }
        if (exit) {
            WalkOnMarket(host, {0.0f, 0.0f, -4.5f});  // between the booth and the first pasture
            WalkTo(host, {exitPad}, 0.5f, 30.0);
            RunUntil(host, [&] { return StateOf(host).at("page") == "end"; }, 30.0);
        } else {
            PayPad(host, spots, next);
            CloseLevelUpPage(host, next + 1);
        }
        std::printf("%s at %.0f s of play (%d trips): level %d, cash %d\n",
                    exit ? "world exit" : ("unlock " + std::to_string(next)).c_str(), host.app().time().time(), trips,
                    Level(host), Cash(host));
    }
    EXPECT_EQ(StateOf(host).at("page"), "end");
}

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

// The end of this ranch: at the last level the world exit's pad shows; standing on it pays the
// price, and the end page shows the player's totals. "Keep playing" closes it and the ranch runs
// on; after a restart the exit stays reached and nothing reopens.
TEST(ProgressionScenarioTest, AtTheLastLevelThePlayerPaysTheWorldExitAndKeepsPlaying)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_MainTutorialIsFinished", 0);
    store->SetInt("#SAVE_KEY#_Level", 8);
    store->SetInt("#SAVE_KEY#_Stats_AnimalsCaught", 412);
    store->SetInt("#SAVE_KEY#_Stats_AnimalsSold", 380);
    store->SetInt("#SAVE_KEY#_Stats_CashEarned", 9135);
    store->SetFloat("#SAVE_KEY#_Stats_PlayTime", 2843.5f);
    GameHost host(std::move(store), 7, 1080, 1920);
    host.UseSeededBytes();
    host.Run(1.0);
    const json keys = json::parse(host.KeysJson());
    for (const auto& pasture : keys.at("pastures")) host.app().store().SetInt(pasture.at("unlocked"), 1);
    host.Restart();
    host.Run(1.0);
    json state = StateOf(host);
    ASSERT_EQ(state.at("exit").at("shown"), true) << state;
    const int price = state.at("exit").at("price");
    host.app().store().SetInt(keys.at("cash"), price);
    host.Restart();
    host.Run(1.0);

    const engine::Vector3 pad = Place(json::parse(host.PlacesJson()).at("exit"));
    ASSERT_TRUE(WalkOnMarket(host, {0.0f, 0.0f, -4.5f})) << Where(host);  // between the booth and the first pasture
    ASSERT_TRUE(WalkTo(host, {pad}, 0.5f, 20.0)) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return Page(host) == "end"; }, 30.0)) << Where(host);
    state = StateOf(host);
    EXPECT_EQ(state.at("cash"), 0);
    EXPECT_EQ(state.at("exit").at("reached"), true);
    EXPECT_EQ(state.at("exit").at("shown"), false);
    const auto* page = host.app().activeScene().FindObjectOfType<WorldExitPageHandler>(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->caughtText->text, "412");
    EXPECT_EQ(page->soldText->text, "380");
    EXPECT_EQ(page->cashText->text, "9135$");
    EXPECT_EQ(page->timeText->text.rfind("47:", 0), 0u) << page->timeText->text;

    // The joystick waits while the page is up; "Keep playing" gives it back.
    // A drag over the dimmed ranch above the card.
    const engine::Vector3 before = HunterPosition(host);
    host.PointerDown(0, 300.0f, 1600.0f);
    for (int i = 0; i < 60; ++i) {
        host.PointerMove(0, 300.0f, 1600.0f + 4.0f * static_cast<float>(i));
        host.Frame(GameHost::kFrameSeconds);
    }
    host.PointerUp(0, 300.0f, 1840.0f);
    host.Run(0.5);
    EXPECT_EQ(Page(host), "end");
    EXPECT_LT(FlatDistance(HunterPosition(host), before), 0.2f) << "the hunter stays put under the page";
    ASSERT_TRUE(TapButton(host, "EndContinueButton")) << host.UiJson();
    ASSERT_TRUE(RunUntil(host, [&] { return Page(host).is_null(); }, 2.0));
    EXPECT_TRUE(WalkTo(host, {{pad.x, 0.0f, pad.z + 4.0f}}, 0.5f, 10.0)) << "the ranch runs on";

    host.Restart();
    host.Run(2.0);
    state = StateOf(host);
    EXPECT_TRUE(state.at("page").is_null()) << "the end page does not reopen by itself";
    EXPECT_EQ(state.at("exit").at("reached"), true);
    EXPECT_EQ(state.at("exit").at("shown"), false);
    EXPECT_EQ(state.at("level"), 8);
}
