// The first minutes of a new game, driven by touch as a player would: the tutorial moves from
// unlocking the first pasture through the first catch, the walk to the pasture, the wait at the
// cashier and the collection of the notes to unlocking the second pasture, and at every step its
// guide points at the place the player has to go next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryStore.h"
#include "player/movement/CharacterMovment.h"
#include "player/movement/IdleState_Base.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/pasture/PastureHandler.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

constexpr float kThumbX = 540.0f, kThumbY = 500.0f;  // where the thumb rests (1080 × 1920 screen)
const std::string kCowKey = "#SAVE_KEY#_Animals_Cow";

engine::Vector3 HunterPosition(GameHost& host)
{
    return host.app().activeScene().FindObjectOfType<CharacterMovment>()->transform().position();
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

engine::Vector3 Place(const nlohmann::json& pair) { return {pair[0].get<float>(), 0.0f, pair[1].get<float>()}; }

struct Places {
    engine::Vector3 cowGate;
    engine::Vector3 cashier;
    engine::Vector3 collector;
};

Places ReadPlaces(const GameHost& host)
{
    const auto places = nlohmann::json::parse(host.PlacesJson());
    Places read;
    for (const auto& pasture : places.at("pastures"))
        if (pasture.at("index") == 0) read.cowGate = Place(pasture.at("gate"));
    read.cashier = Place(places.at("cashier"));
    read.collector = Place(places.at("collector"));
    return read;
}

PastureHandler& Pasture(GameHost& host, int index)
{
    std::vector<PastureHandler*> pastures;
    host.app().activeScene().FindObjectsOfType<PastureHandler>(pastures);
    const auto it =
        std::find_if(pastures.begin(), pastures.end(), [index](const PastureHandler* p) { return p->myIndex == index; });
    return **it;
}

// The thumb pushed toward a world point (up the screen is north, −x; right is +z); a real thumb
// trembles by a pixel from frame to frame.
void Steer(GameHost& host, const engine::Vector3& toward)
{
    const engine::Vector3 d = toward - HunterPosition(host);
    engine::Vector2 screen(d.z, -d.x);
    screen = screen.Normalized() * 220.0f;
    const float tremble = host.app().time().frameCount() % 2 == 0 ? 1.0f : -1.0f;
    host.PointerMove(0, kThumbX + screen.x + tremble, kThumbY + screen.y);
    host.Frame(GameHost::kFrameSeconds);
}

// The thumb goes down once the hunter has come to a stand: a press in the last moment of its stop
// is heard by the stopping walk and does not start a new one.
void ThumbDown(GameHost& host)
{
    const CharacterMovment* character = host.app().activeScene().FindObjectOfType<CharacterMovment>();
    const ICharacterSatate* standing = character->idleState;
    for (int i = 0; i < 120 && character->currentState != standing; ++i) host.Frame(GameHost::kFrameSeconds);
    host.PointerDown(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
}

void ThumbUp(GameHost& host)
{
    host.PointerUp(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
}

// Walks the hunter by touch through the waypoints, the thumb lifted once within `near` metres of
// the last; false when it has not got there within `most` seconds of game time.
bool WalkTo(GameHost& host, const std::vector<engine::Vector3>& waypoints, float near = 0.35f, double most = 30.0)
{
    const double start = host.app().time().time();
    ThumbDown(host);
    bool arrived = true;
    for (std::size_t i = 0; i < waypoints.size() && arrived; ++i) {
        const float within = i + 1 == waypoints.size() ? near : 0.8f;
        while (FlatDistance(HunterPosition(host), waypoints[i]) > within) {
            if (host.app().time().time() - start > most) {
                arrived = false;
                break;
            }
            Steer(host, waypoints[i]);
        }
    }
    ThumbUp(host);
    return arrived;
}

// Runs frames until `done` holds or `most` seconds of game time have passed; whether it held.
template <class Done>
bool RunUntil(GameHost& host, Done done, double most)
{
    const double start = host.app().time().time();
    while (!done()) {
        if (host.app().time().time() - start > most) return false;
        host.Frame(GameHost::kFrameSeconds);
    }
    return true;
}

TutorialManager& Tutorial()
{
    TutorialManager* manager = TutorialManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
}

int Step() { return TutorialManager::Instance() ? TutorialManager::Instance()->CurrentTutorialStep() : -1; }

// The guide is shown and points at `target`.
::testing::AssertionResult GuidePointsAt(const engine::Transform* target)
{
    const TutorialManager& manager = Tutorial();
    if (!manager.isSettingTutorialValid) return ::testing::AssertionFailure() << "no guide is shown";
    if (manager.currentTargetPos != target) return ::testing::AssertionFailure() << "the guide points elsewhere";
    return ::testing::AssertionSuccess();
}

std::string Where(GameHost& host)
{
    const engine::Vector3 p = HunterPosition(host);
    return "the hunter is at " + std::to_string(p.x) + ", " + std::to_string(p.z) + "\n" + host.StateJson();
}

}  // namespace

TEST(TutorialFlowTest, ANewPlayerIsGuidedFromTheFirstPastureToTheSecondThroughCatchTradeAndCash)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 7, 1080, 1920);
    host.UseSeededBytes();
    host.Run(1.0);
    const Places places = ReadPlaces(host);
    PastureHandler& cows = Pasture(host, 0);
    const PastureHandler& giraffes = Pasture(host, 1);
    CashStackHandler* cashier = CashStackHandler::Instance();
    MoneyCollector* collector = MoneyCollector::Instance();
    const AnimalSpawner* spawner = host.app().activeScene().FindObjectOfType<AnimalSpawner>();
    ASSERT_NE(cashier, nullptr);
    ASSERT_NE(collector, nullptr);
    ASSERT_NE(spawner, nullptr);

    // A fresh game: the first step points at the first pasture's pad.
    ASSERT_EQ(Step(), 0);
    EXPECT_TRUE(GuidePointsAt(&cows.transform()));

    // Paying the pad unlocks the pasture; the first catch starts on the oldest cow the spawner marked.
    cows.UnLock();
    ASSERT_EQ(Step(), 1);
    const auto marked = [&]() -> const std::vector<Animal*>& { return spawner->tutorialAnimalsInField.at(AnimalKind::Cow); };
    ASSERT_FALSE(marked().empty()) << host.AnimalsJson();
    EXPECT_TRUE(GuidePointsAt(&marked().front()->transform()));

    // Out to the wild ground, chasing whatever cow the guide points at, until the step is done. After
    // every catch short of the last the guide moves on to the oldest cow still free.
    host.Teleport(-RanchLayout::kPathEnd, 0.0f);
    int caught = 0;
    ThumbDown(host);
    const double huntStart = host.app().time().time();
    while (Step() == 1 && host.app().time().time() - huntStart < 180.0) {
        const engine::Transform* target = Tutorial().currentTargetPos;
        Steer(host, target ? target->position() : RanchLayout::WildCentre());
        const int now = host.app().store().GetInt(kCowKey, 0);
        if (now != caught && Step() == 1) {
            caught = now;
            ASSERT_FALSE(marked().empty());
            EXPECT_TRUE(GuidePointsAt(&marked().front()->transform())) << "after catch " << caught;
            EXPECT_FALSE(marked().front()->animalValues->hasAnimalHunted);
        }
    }
    ThumbUp(host);
    ASSERT_EQ(Step(), 2) << "the first catch never completed; " << Where(host) << "\n" << host.AnimalsJson();
    EXPECT_GE(host.app().store().GetInt(kCowKey, 0), 3) << "three catches after the step starts";

    // Back to the first pasture, where the guide now points; the first cow to hop in ends the step.
    EXPECT_TRUE(GuidePointsAt(&cows.transform()));
    host.Teleport(places.cowGate.x, places.cowGate.z + 4.0f);
    ASSERT_TRUE(WalkTo(host, {places.cowGate})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() == 3; }, 10.0)) << Where(host);
    const int carriedToPasture = cows.AnimalCount();
    EXPECT_GE(carriedToPasture, 3);

    // Nearby but off the cashier's mat, the player watches customers buy and join the pay line.
    // The cashier step waits for its third payment, then points at the cashier.
    const engine::Vector3 aside{places.cashier.x, 0.0f, places.cashier.z + 3.0f};
    ASSERT_TRUE(WalkTo(host, {{places.cowGate.x, 0.0f, aside.z}, aside})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [&] { return cashier->cashStackRecievedForTutorial >= 2; }, 60.0)) << Where(host);
    EXPECT_FALSE(Tutorial().isSettingTutorialValid) << "no guide before the third payment";
    ASSERT_TRUE(RunUntil(host, [&] { return cashier->cashStackRecievedForTutorial >= 3; }, 60.0))
        << "the third customer never paid; " << Where(host);
    EXPECT_EQ(Step(), 3);
    EXPECT_TRUE(GuidePointsAt(&cashier->transform()));

    // On the mat the payments are booked and fly into the grid; the guide points at the grid.
    ASSERT_TRUE(WalkTo(host, {places.cashier})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() == 4; }, 5.0)) << Where(host);
    EXPECT_TRUE(GuidePointsAt(cashier->stackingStartPos));

    // Over the notes: the first one picked up sends the player on to the second pasture's pad.
    ASSERT_TRUE(RunUntil(host, [&] { return !collector->onCollectActions.empty(); }, 10.0)) << Where(host);
    ASSERT_TRUE(WalkTo(host, {places.collector})) << Where(host);
    ASSERT_TRUE(RunUntil(host, [] { return Step() == 5; }, 5.0)) << Where(host);
    EXPECT_TRUE(GuidePointsAt(&giraffes.transform()));
    EXPECT_EQ(nlohmann::json::parse(host.StateJson()).at("tutorialStep"), 5);

    // The steps behind are saved: a restart goes on from the same step.
    host.Restart();
    host.Run(1.0);
    EXPECT_EQ(Step(), 5);
    const std::vector<TutorialHelper*>& steps = host.content().tutorial.all;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i]->IsThisAvailable(), i >= 5) << steps[i]->saveKey;
}
