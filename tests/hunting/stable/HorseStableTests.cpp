// The horse stable on the ranch: it stands from its level on (and remembers it), its mat swaps
// the hunter on foot for the rider and back once per stay, the rider takes over the channels
// and the camera, and the backpack goes with the player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animals/AnimalKind.h"
#include "app/host/GameHost.h"
#include "content/RanchLayout.h"
#include "content/StableContent.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnHunterInitializationEvent.h"
#include "core/events/OnLevelChangedEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "hunting/hunter/HuntCapacityDisplay.h"
#include "hunting/hunter/Hunter.h"
#include "hunting/stable/HorseStable.h"
#include "hunting/stable/StableActionStation.h"
#include "hunting/view/FieldOfView.h"
#include "player/camera/CameraMovment.h"
#include "player/movement/CharacterMoveState.h"
#include "player/movement/RiderMoveState.h"
#include "tests/app/TouchPlay.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::Vector3;

// Key and level come from the stable's tuning, so these tests follow a change made there.
const std::string kStableKey = "#SAVE_KEY#_" + DefaultStableTuning().key;
const int kStableLevel = DefaultStableTuning().levelAvailability;

// The flag is left out entirely, not stored as 0, when the stable was never saved. SavedFlag can
// then tell the two apart.
std::unique_ptr<engine::MemoryStore> StoreAt(int level, bool stableSaved)
{
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("#SAVE_KEY#_Level", level);
    if (stableSaved) store->SetInt(kStableKey, 1);
    return store;
}

struct StableTest : testing::Test {
    // Replaced by each Start, so every case of a loop plays a new game. References taken from an
    // earlier host are dead after that.
    std::unique_ptr<GameHost> host;

    void Start(int level, bool stableSaved)
    {
        host = std::make_unique<GameHost>(StoreAt(level, stableSaved), 3, 1080, 1920);
        host->Run(0.5);
    }
    engine::Scene& scene() { return host->app().activeScene(); }
    // The lookups pass true to include inactive objects: the stable may be hidden, and one of the
    // two characters is switched off at any time.
    HorseStable& stable() { return *scene().FindObjectOfType<HorseStable>(true); }
    StableActionStation& station() { return *scene().FindObjectOfType<StableActionStation>(true); }
    engine::GameObject& walker() { return scene().FindObjectOfType<CharacterMoveState>(true)->gameObject(); }
    engine::GameObject& rider() { return scene().FindObjectOfType<RiderMoveState>(true)->gameObject(); }
    PlayerData& playerData() { return *host->content().playerData; }
    bool StableShown() { return stable().gameObject().activeSelf(); }
    // -1 stands for a flag that was never written, since the stable itself saves 1.
    int SavedFlag() { return host->app().store().GetInt(kStableKey, -1); }

    void LevelUp()
    {
        // Raises the level by one and then announces it, in that order, because listeners read the
        // new level when the event comes.
        playerData().levelEntity->SetAmount(1.0f);
        OnLevelChangedEvent::Invoke();  // what closing the level-up page raises
    }
    // The active character steps onto the mat and stays `seconds`.
    void StandOnMat(double seconds)
    {
        // ASSERT_TRUE leaves only this helper when it fails, and it can only be used in a function
        // returning void.
        ASSERT_TRUE(host->Teleport(RanchLayout::StableStation().x, RanchLayout::StableStation().z));
        host->Run(seconds);
    }
    void StepOffMat()
    {
        // Five units to the side is off the mat, and the short run lets the station notice that
        // the character has left.
        ASSERT_TRUE(host->Teleport(RanchLayout::StableStation().x - 5.0f, RanchLayout::StableStation().z));
        host->Run(0.2);
    }
};

// ---- The level gate ----

TEST_F(StableTest, StandsFromItsLevelOnAndRemembersItAfterARestart)
{
    struct Case {
        int levelBefore;
        bool levelsUp;
        bool shown;
    } cases[] = {
        {kStableLevel - 2, true, false},  // one level short
        {kStableLevel - 1, true, true},   // reaches it exactly
        {kStableLevel - 1, false, false},
        {kStableLevel, false, true},  // the level came before the page closed (a game closed meanwhile)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelBefore << (c.levelsUp ? " levelling up" : ""));
        Start(c.levelBefore, false);
        // At the stable's own level it may already stand after loading, without any level-up
        // event, so only the lower levels are checked for a hidden start.
        if (c.levelBefore < kStableLevel) {
            EXPECT_FALSE(StableShown());
        }
        if (c.levelsUp) LevelUp();
        host->Run(0.1);
        EXPECT_EQ(StableShown(), c.shown);
        // The flag is written only once the stable stands. One level short leaves no trace in the
        // store.
        EXPECT_EQ(SavedFlag(), c.shown ? 1 : -1);
        // The restart keeps the store, so the stable must come back, or stay hidden, from the
        // saved values alone.
        host->Restart();
        host->Run(0.5);
        EXPECT_EQ(StableShown(), c.shown);
        EXPECT_FALSE(rider().activeSelf());  // every game starts on foot
    }
}

TEST_F(StableTest, HiddenStableDoesNotSwap)
{
    // One level short, so the stable is hidden and a stay on the spot where its mat lies changes
    // nothing.
    Start(kStableLevel - 1, false);
    StandOnMat(2.0);
    EXPECT_TRUE(walker().activeSelf());
    EXPECT_FALSE(rider().activeSelf());
}

// ---- The swap ----

TEST_F(StableTest, FirstStayMountsTheHunterAndTheNextDismounts)
{
    Start(kStableLevel, true);
    engine::GameObject& horse = *stable().horseIconInStable;
    // Two stays of 0.6 of the activation time: the first falls short, and both together make 1.2
    // and pass it. The second run goes on without leaving the mat.
    StandOnMat(DefaultStableTuning().stationActivationTime * 0.6);
    EXPECT_TRUE(walker().activeSelf());  // not yet

    host->Run(DefaultStableTuning().stationActivationTime * 0.6);
    EXPECT_FALSE(walker().activeSelf());
    EXPECT_TRUE(rider().activeSelf());
    EXPECT_FALSE(horse.activeSelf());  // it left with the rider
    // The station keeps hold of the switched-off hunter on foot, which it needs to bring back at
    // the next stay.
    EXPECT_EQ(station().mainHunter, &walker());
    EXPECT_TRUE(station().isHorseRiderActive);

    host->Run(3.0);  // still on the mat: nothing more happens
    EXPECT_TRUE(rider().activeSelf());

    // Stepping off is what allows the next swap. The teleport moves the active rider, while the
    // hunter on foot stays where it was switched off.
    StepOffMat();
    const Vector3 parked = walker().transform().position();
    StandOnMat(DefaultStableTuning().stationActivationTime * 1.2);
    EXPECT_TRUE(walker().activeSelf());
    EXPECT_FALSE(rider().activeSelf());
    EXPECT_TRUE(horse.activeSelf());
    EXPECT_FALSE(station().isHorseRiderActive);
    EXPECT_NEAR(Vector3::Distance(walker().transform().position(), parked), 0.0f, 0.01f);  // where it was parked

    host->Run(3.0);
    EXPECT_TRUE(walker().activeSelf());  // one swap per stay
}

TEST_F(StableTest, RiderTakesOverChannelsAndCamera)
{
    Start(kStableLevel, true);
    // The extra 0.3 s is a margin over the activation time, so that the swap has surely happened
    // when it is checked.
    StandOnMat(DefaultStableTuning().stationActivationTime + 0.3);
    ASSERT_TRUE(rider().activeSelf());
    host->Run(1.5);  // the camera's offset eases over a second

    auto* riderHunter = rider().GetComponent<Hunter>();
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), riderHunter);
    CameraMovment& camera = *scene().FindObjectOfType<CameraMovment>();
    EXPECT_EQ(camera.Target(), &rider().transform());
    EXPECT_NEAR(Vector3::Distance(camera.currentCameraOffset, Vector3(36.0f, 36.0f, 0.0f)),
                0.0f, 0.01f);
    EXPECT_EQ(TutorialManager::Instance()->playerTransform, &rider().transform());
    // The backpack is empty here, so the rider's cone must be scanning. A full one would keep it
    // off.
    EXPECT_TRUE(riderHunter->myFOV->isScanningValid);

    StepOffMat();
    StandOnMat(DefaultStableTuning().stationActivationTime + 0.3);
    host->Run(1.5);
    EXPECT_EQ(OnHunterInitializationEvent::Invoke(), walker().GetComponent<Hunter>());
    EXPECT_EQ(camera.Target(), &walker().transform());
    // On the way back the camera returns to the offset it began with, read from the camera itself.
    EXPECT_NEAR(Vector3::Distance(camera.currentCameraOffset, camera.cameraInitialOffset), 0.0f, 0.01f);
}

// ---- The shared backpack ----

TEST_F(StableTest, CarriedAnimalsGoWithTheRider)
{
    struct Case {
        int carried;
        bool coneOn;
        bool boosted;
    } cases[] = {
        {5, true, false},
        {10, false, true},  // the capacity: full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        Start(kStableLevel, true);
        // The cases count on a starting capacity of 10. With another value the second case would
        // not be a full backpack.
        ASSERT_EQ(playerData().huntCapacityEntity->GetAmount("Player"), 10.0f);
        Hunter& onFoot = *walker().GetComponent<Hunter>();
        // All catches are made on foot, before the swap, so whatever the rider shows below was
        // handed over.
        for (int i = 0; i < c.carried; ++i) onFoot.OnAnimalCought(AnimalKind::Cow, false, nullptr, nullptr);
        StandOnMat(DefaultStableTuning().stationActivationTime + 0.3);
        ASSERT_TRUE(rider().activeSelf());

        EXPECT_EQ(playerData().currentHuntedAnimalCount, c.carried);
        // Neither lost nor counted twice: both hunters work on the one table in PlayerData.
        EXPECT_EQ(playerData().allHutedAnimalInfo[AnimalKind::Cow], c.carried);
        const std::string shown = scene().FindObjectOfType<HuntCapacityDisplay>()->capacityText->text;
        EXPECT_EQ(shown, c.carried == 10 ? "Maxed!" : std::to_string(c.carried) + " / 10");
        auto& move = *rider().GetComponent<RiderMoveState>();
        // The cone and the boost belong to the rider's own components, which were switched off
        // during the catches. They have to be brought up to date at the swap.
        EXPECT_EQ(rider().GetComponent<Hunter>()->myFOV->isScanningValid, c.coneOn);
        EXPECT_EQ(move.isMaxBoostApplied, c.boosted);
        EXPECT_FLOAT_EQ(move.maxBoostValue, c.boosted ? 0.3f : 0.0f);
    }
}

// ---- Reaching it ----

TEST_F(StableTest, HunterWalksFromThePathToTheMatAndTheRiderRidesIntoTheWild)
{
    Start(kStableLevel, true);
    // One unit inside the path's end, on the negative x side. The next point lies one unit beyond
    // it, so the walk has to cross the opening itself.
    const Vector3 inThePath{-RanchLayout::kPathEnd + 1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(host->Teleport(inThePath.x, inThePath.z));
    host->Run(0.2);
    const Vector3 outOfThePath{-RanchLayout::kPathEnd - 1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(touch_play::WalkTo(*host, {outOfThePath, RanchLayout::StableStation()}, 0.5f, 20.0));
    // Arriving is not enough: the hunter must also stay for the activation time, so the game runs
    // on until the rider appears.
    ASSERT_TRUE(touch_play::RunUntil(*host, [this] { return rider().activeSelf(); }, 2.0));

    // The rider pushes north into the wild and leaves the mat behind.
    const Vector3 start = rider().transform().position();
    host->PointerDown(0, touch_play::kThumbX, touch_play::kThumbY);
    // A frame with the thumb held still, so the press is taken in before the pushing begins.
    host->Frame(GameHost::kFrameSeconds);
    for (int i = 0; i < 180; ++i) {
        // The push is renewed before each of the 180 frames, which keeps the rider heading north
        // the whole way.
        touch_play::ThumbPush(*host, RanchLayout::North());
        host->Frame(GameHost::kFrameSeconds);
    }
    host->PointerUp(0, touch_play::kThumbX, touch_play::kThumbY);
    host->Run(0.5);
    // North is towards smaller x, so the ride counts when x has dropped by more than 8.
    EXPECT_LT(rider().transform().position().x, start.x - 8.0f);
    // The station clears this once the rider is gone, which readies the mat for the next swap.
    EXPECT_FALSE(station().hasDoneAction);  // it left the mat
    EXPECT_TRUE(rider().activeSelf());
}

}  // namespace
