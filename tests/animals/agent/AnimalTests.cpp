// The animal: walk points reserved one at a time and all given back at the catch, the catch's
// channels in order, the flight-less catch still counting, jump heights, and a pooled animal
// starting over with only the set-up fields reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "ranch/pasture/PastureHandler.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/PlayerDataContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnAnimalCounterChanged.h"
#include "core/events/OnAnimalHuntedEvent.h"
#include "core/events/SetHuntedAnimalSave.h"
#include "core/tools/Tweener_Vector3.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/feedback/HuntRopeHandler.h"

namespace {

using engine::Transform;
using engine::Vector3;

// Drives one animal through its public calls and the callbacks in its AnimalValues, then checks
// the walk points, channels, tweens and transform that result. The log functions are bound without
// an object and cannot see the fixture, so they write through this pointer; SetUp aims it at the
// fixture's log and TearDown clears it. Wild animals come from SpawnWild, while the pasture test
// does its own set-up. Tests tune the shared AnimalData directly, and several set a tweener's
// progress by hand so that a single update can be checked without running frames.
std::vector<std::string>* gLog = nullptr;
// The loggers share one vector, so its order is the order in which the channels were raised. They
// use gLog unchecked and may only run between SetUp and TearDown.
void LogHunted(AnimalInfo*) { gLog->push_back("hunted"); }
void LogSave(HuntedAnimalChange c) { gLog->push_back("save " + std::to_string(c.change)); }
void LogCounter(AnimalCountChange c) { gLog->push_back("counter " + std::to_string(c.count)); }
void LogAddedToPasture(PastureHandler&, Animal&) { gLog->push_back("added to pasture"); }

// A scene with the channels, four walk points 2 m apart along x and one cow template.
struct AnimalTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    PlayerData* playerData = nullptr;
    AnimalInfo* info = nullptr;
    AnimalData* data = nullptr;
    Animal* prefab = nullptr;
    WalkablePointsHandler* points = nullptr;
    engine::Transform* parent = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        gLog = &log;
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        data = &app.assets().Create<AnimalData>("Data");
        info = &app.assets().Create<AnimalInfo>("Info");
        info->animalData = data;
        // Level 2 is the border that HuntableFromTheKindsLevel probes from both sides.
        info->availabilityLevel = 2;
        // The template stores pointers to the shared assets, so a test can still change data after
        // spawning and the living animal sees it, as the jump test does.
        engine::Prefab& p = app.assets().CreatePrefab("Cow", [this](engine::GameObject& root) {
            auto& animal = root.AddComponent<Animal>();
            animal.myInfo = info;
            animal.playerData = playerData;
            animal.animalValues->data = data;
        });
        prefab = p.GetComponent<Animal>();
        app.AddScene({"t", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          engine::GameObject& area = s.CreateObject("Area");
                          points = &area.AddComponent<WalkablePointsHandler>();
                          for (int i = 0; i < 4; ++i) {
                              engine::GameObject& point = s.CreateObject("Point", &area.transform());
                              // The points end up at x = 0, 2, 4 and 6.
                              point.transform().SetPosition({2.0f * float(i), 0.0f, 0.0f});
                              points->allWalkablePoints.push_back(&point.transform());
                          }
                          parent = &s.CreateObject("Spawner").transform();
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
    void TearDown() override { gLog = nullptr; }

    // Sets up an animal from the pool or a new one. The points handler has to be known before
    // SetInitialPos, which takes a free point from it and places the animal there, leaving 3 of
    // the 4 points free.
    Animal& SpawnWild()
    {
        Animal* animal = Animal::Create(*prefab);
        animal->SetInitials(*parent, false, AreaMask(NavMeshAreas::WildHunt));
        animal->SetNavigationValues(*points, {3.0f, 5.0f}, 1.0f);
        animal->SetInitialPos();
        return *animal;
    }
};

TEST_F(AnimalTest, HoldsItsSpawnPointThenOnlyItsDestinationAndTheCatchGivesEverythingBack)
{
    Animal& animal = SpawnWild();
    ASSERT_NE(animal.initialTrnasform, nullptr);
    EXPECT_EQ(points->currentPoints.size(), 3u);
    EXPECT_EQ(animal.transform().position(), animal.initialTrnasform->position());  // placed on it
    EXPECT_TRUE(animal.isUpdateingStateValid);

    animal.animalValues->setIdleRandomDestination(animal.transform().position(), 5.0f, 1.0f);
    EXPECT_EQ(animal.initialTrnasform, nullptr);  // the spawn point went back first
    ASSERT_NE(animal.idleRandomTransform, nullptr);
    EXPECT_EQ(animal.animalValues->walkDes, animal.idleRandomTransform->position());
    // The returned spawn point brings the free count from 3 to 4, and the new destination takes it
    // down to 3 again.
    EXPECT_EQ(points->currentPoints.size(), 3u);  // one point held at a time

    animal.animalValues->onAnimalCought();
    // All 4 points are free, so the caught animal blocks none of them for others.
    EXPECT_EQ(points->currentPoints.size(), 4u);
    EXPECT_EQ(animal.idleRandomTransform, nullptr);
}

TEST_F(AnimalTest, CatchRaisesHuntedBeforeTheSaveAndCountsOnceWithoutAFlightToShow)
{
    OnAnimalHuntedEvent::Register(OnAnimalHuntedEvent::Callback::Bind<&LogHunted>());
    SetHuntedAnimalSave::Register(SetHuntedAnimalSave::Callback::Bind<&LogSave>());
    OnAnimalCounterChanged::Register(OnAnimalCounterChanged::Callback::Bind<&LogCounter>());
    Animal& animal = SpawnWild();

    animal.animalValues->onAnimalCought();
    // No hunter and no counter here: the catch still reaches the count, and the animal its pool.
    EXPECT_EQ(log, (std::vector<std::string>{"hunted", "save 1", "counter 1"}));
    EXPECT_TRUE(animal.animalValues->hasAnimalHunted);
    // With its callbacks emptied, the same animal cannot be caught or sent walking again through
    // them until a new set-up binds them.
    EXPECT_FALSE(animal.animalValues->onAnimalCought);
    EXPECT_FALSE(animal.animalValues->setIdleRandomDestination);
    EXPECT_FALSE(animal.gameObject().activeSelf());
}

TEST_F(AnimalTest, FlightLiftsAndShrinksTheAnimalOnItsWayToTheBackpackThenCountsIt)
{
    OnAnimalCounterChanged::Register(OnAnimalCounterChanged::Callback::Bind<&LogCounter>());
    data->coughtAnimTime = 0.5f;
    data->coughtAnimHeight = 2.0f;
    data->aoughtAnimHeightCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // always lifted
    // This curve is 0 from start to end and so adds nothing to the scale; the shrink checked below
    // is the plain move from 1 towards 0.5.
    data->aoughtAnimScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    Animal& animal = SpawnWild();
    engine::GameObject& back = animal.scene().CreateObject("Back");
    back.transform().SetPosition({10.0f, 1.0f, 0.0f});
    // The scene has no hunter to fill this in, so the test sets the flight's target itself and
    // starts the flight directly, without a catch.
    animal.animalValues->hunterBackTransform = &back.transform();

    animal.OnAnimalReachedHunter();
    // A quarter second of the 0.5 s flight gives t = 0.5. The move has climbed from 0 to 0.5 of
    // the backpack's height of 1, and the lift adds 1 × 2, so y is 2.5.
    app.Frame(0.25);  // the tweens' first advance
    EXPECT_FLOAT_EQ(animal.transform().position().y, 0.5f * 1.0f + 2.0f);  // the move's y plus the lift
    EXPECT_FLOAT_EQ(animal.transform().localScale().x, 0.75f);             // 1 - 0.5 t
    back.transform().SetPosition({10.0f, 1.0f, 4.0f});                     // the hunter walks on
    EXPECT_TRUE(log.empty());
    app.Frame(0.25);
    // The target was at z = 0 when the flight began, so ending at 4 proves that the end point is
    // read again during the flight.
    EXPECT_FLOAT_EQ(animal.transform().position().z, 4.0f);  // the end point follows the backpack
    EXPECT_FALSE(animal.gameObject().activeSelf());
    EXPECT_EQ(log, std::vector<std::string>{"counter 1"});
}

TEST_F(AnimalTest, PastureHopBulgesAroundThePasturesScaleThenStartsTheAnimalAndTellsThePasture)
{
    // The call table is static and outlives the test, which is why it is emptied again on the last
    // line.
    Animal::pastureCalls.addAnimalToPasture = &LogAddedToPasture;
    data->pastureEnteringHeight = 2.0f;
    data->pastureEnteringScale = 0.5f;
    data->pastureEnteringHeightCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Animal* animal = Animal::Create(*prefab);
    // SetInitialPos is left out on purpose: the animal arrives by its hop, and
    // OnAnimalEnteredPasture puts it on InitialPos().
    animal->SetInitials(*parent, true, 17);
    animal->SetNavigationValues(*points, {1.0f, 3.0f}, 0.0f);
    // PastureHandler is incomplete here; the animal only hands the pointer on.
    animal->SetAnimalPasture(reinterpret_cast<PastureHandler*>(parent));
    animal->SetScale({0.8f, 0.8f, 0.8f});
    auto& hop = Tweener_Vector3::Create(animal->gameObject());
    animal->pastureEnteringTweener = &hop;
    // No frame advances this tweener, so the update below reads exactly t = 0.5, which the linear
    // curve turns into 0.5.
    hop.tweenValueHelper_Vactor3.t = 0.5f;

    animal->OnAnimalEnteringPasture({1.0f, 1.0f, 1.0f});
    // The height is 1 + 0.5 × 2 = 2, while x and z are taken over from the update's position.
    EXPECT_EQ(animal->transform().position(), Vector3(1.0f, 2.0f, 1.0f));  // pos.y + c × height
    // The factor 1.25 is 1 + 0.5 × 0.5, and it multiplies the 0.8 given to SetScale, so the animal
    // is briefly at scale 1.
    EXPECT_FLOAT_EQ(animal->transform().localScale().x, 0.8f * 1.25f);
    // The flag stays off during the hop and comes back on with OnAnimalEnteredPasture, which also
    // removes the bulge from the scale.
    EXPECT_FALSE(animal->isUpdateingStateValid);

    animal->OnAnimalEnteredPasture();
    EXPECT_EQ(animal->transform().position(), animal->InitialPos());
    EXPECT_FLOAT_EQ(animal->transform().localScale().x, 0.8f);
    EXPECT_TRUE(animal->isUpdateingStateValid);
    EXPECT_TRUE(animal->animalValues->hasAnimalPlacedOnPasture);
    EXPECT_EQ(log, std::vector<std::string>{"added to pasture"});
    Animal::pastureCalls = {};
}

TEST_F(AnimalTest, HuntableFromTheKindsLevel)
{
    Animal& animal = SpawnWild();
    struct Case {
        int level;
        bool allowed;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        // SetAmount takes a change and not a total, so the difference to the current amount is
        // passed: going from level 1 to 2 passes 1.
        playerData->levelEntity->SetAmount(float(c.level) - playerData->levelEntity->GetAmount());
        EXPECT_EQ(animal.IsAnimalAllowedToBeHunted(), c.allowed) << "level " << c.level;
    }
}

TEST_F(AnimalTest, JumpHeightIsTheCurveTimesTheHeightWhateverTheGroundAndLandsFrom85Percent)
{
    Animal& animal = SpawnWild();
    data->jumpHeight = 2.0f;
    data->jumpHeightCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    auto& tweener = Tweener_Vector3::Create(animal.gameObject());
    animal.animalValues->jumpTweener = &tweener;
    tweener.tweenValueHelper_Vactor3.t = 0.5f;
    auto& animator = animal.gameObject().AddComponent<engine::Animator>();
    animal.myAnimator = &animator;
    animal.animalValues->onAnimalJumpingUpdate({3.0f, 7.0f, 4.0f});
    // At t = 0.5 the curve gives 0.5, times the height of 2 makes 1; the 7 passed in does not
    // count.
    EXPECT_EQ(animal.transform().position(), Vector3(3.0f, 1.0f, 4.0f));  // pos.y is replaced
    EXPECT_FALSE(animator.GetBool("IsJumpLand"));

    // Exactly 0.85 already counts as landing, so the limit is inclusive. The height is 0.85 × 2 =
    // 1.7, and the y of -2 is again ignored.
    tweener.tweenValueHelper_Vactor3.t = 0.85f;
    animal.animalValues->onAnimalJumpingUpdate({3.0f, -2.0f, 4.0f});
    EXPECT_FLOAT_EQ(animal.transform().position().y, 1.7f);
    EXPECT_TRUE(animator.GetBool("IsJumpLand"));
}

TEST_F(AnimalTest, SetsTheLassosCallsSoTheRiderCanPullIt)
{
    Animal& animal = SpawnWild();
    // The two calls are static and shared by all animals, so each takes the animal it acts on as
    // its first argument.
    ASSERT_NE(HuntRopeHandler::animalCalls.pullAnimal, nullptr);
    ASSERT_NE(HuntRopeHandler::animalCalls.onAnimalReachedHunter, nullptr);
    HuntRopeHandler::animalCalls.pullAnimal(animal, {5.0f, 0.0f, 1.0f});
    EXPECT_EQ(animal.transform().position(), Vector3(5.0f, 0.0f, 1.0f));
}

TEST_F(AnimalTest, APooledAnimalStartsOverWithOnlyTheSetUpFieldsReset)
{
    Animal& first = SpawnWild();
    // The values dirtied here fall into two groups: the two flags that survive reuse, and the
    // hunter field, escape speed, scale and pasture, which the next set-up has to clear.
    first.animalValues->hasAnimalPlacedOnPasture = true;  // kept from its last life
    first.animalValues->isWaitingInLine = true;
    first.animalValues->isInHunterField = true;
    first.animalValues->currentEscapeSpeed = 4.0f;
    first.SetScale({2.0f, 2.0f, 2.0f});
    PastureHandler lastPasture;
    first.SetAnimalPasture(&lastPasture);  // it was sold from a pasture in its last life
    first.animalValues->onAnimalCought();
    ASSERT_FALSE(first.gameObject().activeSelf());
    // The catch only deactivates the animal; without this frame the pool would not have it ready
    // for the next SpawnWild.
    app.Frame(1.0 / 60.0);  // the pool takes it back

    Animal& again = SpawnWild();
    // The same address proves reuse. On a fresh animal the checks for cleared fields would pass
    // without showing anything.
    EXPECT_EQ(&again, &first);
    const AnimalValues& v = *again.animalValues;
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_FALSE(v.hasAnimalHunted);
    EXPECT_FALSE(v.isInHunterField);
    EXPECT_EQ(v.currentEscapeSpeed, 0.0f);
    EXPECT_EQ(again.pasture, nullptr) << "out in the wild it belongs to no pasture";
    // The catch emptied these callbacks, so a reused animal works only because its set-up binds
    // them anew.
    EXPECT_TRUE(v.onAnimalCought);
    EXPECT_TRUE(v.onAnimalJumpingUpdate);
    EXPECT_EQ(again.transform().localScale(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(&again.transform().parent()->gameObject(), &parent->gameObject());
    // These two flags carry over from the last life, so code that reads them must not expect false
    // after a spawn; entering the follow state, for one, clears isWaitingInLine itself.
    EXPECT_TRUE(v.hasAnimalPlacedOnPasture);
    EXPECT_TRUE(v.isWaitingInLine);
    EXPECT_EQ(points->currentPoints.size(), 3u);
}

}  // namespace
