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
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/money/MoneyCollector.h"
#include "ranch/pasture/PastureHandler.h"
#include "tests/app/TouchPlay.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

using namespace touch_play;

const std::string kCowKey = "#SAVE_KEY#_Animals_Cow";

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

}  // namespace

TEST(TutorialFlowTest, ANewPlayerIsGuidedFromTheFirstPastureToTheSecondThroughCatchTradeAndCash)
{
    GameHost host(std::make_unique<engine::MemoryStore>(), 7, 1080, 1920);
    host.UseSeededBytes();
    host.Run(1.0);
    const Places places = ReadPlaces(host);
    PastureHandler& cows = PastureAt(host, 0);
    const PastureHandler& giraffes = PastureAt(host, 1);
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
    ASSERT_TRUE(BuyPasture(host, 0)) << Where(host);
    ASSERT_EQ(Step(), 1);
    const auto marked = [&]() -> const std::vector<Animal*>& { return spawner->tutorialAnimalsInField.at(AnimalKind::Cow); };
    ASSERT_FALSE(marked().empty()) << host.AnimalsJson();
    EXPECT_TRUE(GuidePointsAt(&marked().front()->transform()));

    // Out to the wild ground, chasing whatever cow the guide points at, until the step is done. After
    // every catch short of the last the guide moves on to the oldest cow still free.
    host.Teleport(-RanchLayout::kPathEnd, 0.0f);
    int caught = 0;
    host.PointerDown(0, kThumbX, kThumbY);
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
    host.PointerUp(0, kThumbX, kThumbY);
    host.Frame(GameHost::kFrameSeconds);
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
