// The wild-hunt spawner: spawn passes top each kind up to a truncated target and never remove
// animals, run on the pasture unlock and every 30 s, and the pastures' requests are answered
// with fresh animals that are neither placed nor counted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "animals/spawning/WildHuntData.h"
#include "content/PlayerDataContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/FirstAnimalsSpawnEvent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/SpawnAnimalEvent.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "tutorial/TutorialHelper.h"

namespace {

// Runs the wild-hunt spawner in a small scene with hand-made cow and giraffe templates, through
// spawn passes, pasture requests and the two catch lessons. Build makes the player data, the
// templates and the level entry, then loads the scene whose builder wires the spawner. Tests then
// change the entry, catch animals or raise events, and compare the spawner's own count with its
// active children. MakeLessons has to come before Build, because the scene builder copies the
// lesson pointers.
std::vector<std::string>* gTutorialLog = nullptr;
// The listeners are bound as plain functions and cannot capture the fixture, so they write through
// the global pointer. The event must carry at least one parameter; one that is not a game object
// is logged as "?".
void LogStart(const LegacyGameEvent::Parameters& p)
{
    auto* target = dynamic_cast<engine::GameObject*>(p.front());
    gTutorialLog->push_back("start " + (target ? target->name() : std::string("?")));
}
void LogCompleted(const LegacyGameEvent::Parameters&) { gTutorialLog->push_back("completed"); }

// Both ends are equal, so a draw can only give this value and the spawn targets are predictable.
RandomInRanges Exactly(float value) { return RandomInRanges{{{value, value}}}; }

// One level entry of cows (count drawn from cowCount) and a giraffe template listed nowhere.
struct SpawnerTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    PlayerData* playerData = nullptr;
    WildHuntData* wild = nullptr;
    AnimalInfo* cow = nullptr;
    AnimalInfo* giraffe = nullptr;
    AnimalSpawner* spawner = nullptr;
    WalkablePointsHandler* points = nullptr;

    // Build has to set `playerData` before it calls this, because the template's builder reads the
    // member whenever it runs.
    AnimalInfo& MakeKind(const char* name, AnimalKind kind)
    {
        auto& data = app.assets().Create<AnimalData>(std::string(name) + "Data");
        auto& info = app.assets().Create<AnimalInfo>(std::string(name) + "Info");
        info.animalKind = kind;
        info.animalData = &data;
        // The builder is kept by the prefab and can run after this method has returned, so it
        // captures a pointer to the asset, not the local reference.
        AnimalInfo* infoPtr = &info;
        engine::Prefab& p = app.assets().CreatePrefab(name, [this, infoPtr](engine::GameObject& root) {
            auto& animal = root.AddComponent<Animal>();
            animal.myInfo = infoPtr;
            animal.playerData = playerData;
            animal.animalValues->data = infoPtr->animalData;
        });
        // The info and its template point at each other, so this link can be closed only once the
        // prefab exists.
        info.animalPrefab = p.GetComponent<Animal>();
        return info;
    }

    TutorialHelper* first = nullptr;
    TutorialHelper* second = nullptr;
    std::vector<std::string> tutorialLog;

    // Both catch steps on one actions channel, as the ranch sets them up.
    void MakeLessons()
    {
        gTutorialLog = &tutorialLog;
        auto& actions = app.assets().Create<LegacyGameEvent>("Actions");
        auto& start = app.assets().Create<LegacyGameEvent>("Start");
        auto& completed = app.assets().Create<LegacyGameEvent>("Completed");
        start.RegisterListener(LegacyGameEvent::Listener::Bind<&LogStart>());
        completed.RegisterListener(LegacyGameEvent::Listener::Bind<&LogCompleted>());
        // Loops over the addresses of the two members, so that the new assets land in the
        // fixture's own pointers. The lessons share their channels and differ in their save keys,
        // which keeps their progress apart.
        for (TutorialHelper** step : {&first, &second}) {
            *step = &app.assets().Create<TutorialHelper>(step == &first ? "First" : "Second");
            (*step)->saveKey = step == &first ? "first" : "second";
            (*step)->thisStepActionsEvent = &actions;
            (*step)->onThisStepStartEvent = &start;
            (*step)->onThisStepCompletedEvent = &completed;
        }
    }
    // The log is a member of the fixture and dies with it, so the global pointer must not outlive
    // the test.
    void TearDown() override { gTutorialLog = nullptr; }

    void Build(int level, float cowCount, int pointCount = 8)
    {
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        // Passes the distance to the wanted level and not the level itself: from 1 to 3 it passes
        // 2.
        playerData->levelEntity->SetAmount(float(level) - playerData->levelEntity->GetAmount());
        cow = &MakeKind("Cow", AnimalKind::Cow);
        giraffe = &MakeKind("Giraffe", AnimalKind::Giraffe);
        wild = &app.assets().Create<WildHuntData>("Wild");
        // The last value is currentRange, which a pass overwrites with the whole number it aims
        // at.
        wild->LevelAnimalsData = {{{{Exactly(cowCount), cow, 0}}}};
        app.AddScene({"t", [this, pointCount](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          engine::GameObject& area = s.CreateObject("Area");
                          points = &area.AddComponent<WalkablePointsHandler>();
                          for (int i = 0; i < pointCount; ++i) {
                              engine::GameObject& point = s.CreateObject("Point", &area.transform());
                              point.transform().SetPosition({float(i), 0.0f, 0.0f});
                              points->allWalkablePoints.push_back(&point.transform());
                          }
                          spawner = &s.CreateObject("Spawner").AddComponent<AnimalSpawner>();
                          spawner->playerData = playerData;
                          spawner->wildHuntData = wild;
                          spawner->pointsHandler = points;
                          spawner->extraAnimalInfos = {giraffe};
                          // Both lessons stay null in the tests that do not call MakeLessons.
                          spawner->firstCatchTutorialHelper = first;
                          spawner->secondCatchTutorialHelper = second;
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
    }
    // The -1 keeps a kind that was never counted apart from one whose count has gone down to 0.
    int Cows() const  // -1 while the kind has no count
    {
        const auto it = spawner->currentAnimalsInField.find(AnimalKind::Cow);
        return it == spawner->currentAnimalsInField.end() ? -1 : it->second;
    }
    int LiveChildren() const
    {
        int n = 0;
        // Pooled animals stay children of the spawner but are switched off, so only active ones
        // count as being in the field.
        for (engine::Transform* child : spawner->transform().children())
            if (child->gameObject().activeSelf()) ++n;
        return n;
    }
};

TEST_F(SpawnerTest, LevelZeroStartsEmptyAndThePastureUnlockRunsAPassWithTheFirstEntry)
{
    // At level 0 no pass runs at the start and no timer is set; the unlock event does both.
    Build(0, 3.9f);
    EXPECT_EQ(LiveChildren(), 0);
    EXPECT_FALSE(spawner->animalsSpawnerTimer);

    FirstAnimalsSpawnEvent::Invoke();
    EXPECT_EQ(Cows(), 3);  // 3.9 truncates to 3
    EXPECT_EQ(wild->LevelAnimalsData[0].AnimalsData[0].currentRange, 3);
    EXPECT_EQ(LiveChildren(), 3);
    EXPECT_TRUE(spawner->animalsSpawnerTimer);
    for (engine::Transform* child : spawner->transform().children())
        EXPECT_TRUE(child->gameObject().GetComponent<Animal>()->isUpdateingStateValid);  // placed and running
    // Each placed animal takes a walk point out of the free ones: 8 - 3 leaves 5.
    EXPECT_EQ(points->currentPoints.size(), 5u);
}

TEST_F(SpawnerTest, PassesTopUpToTheTargetAndNeverRemove)
{
    Build(1, 5.0f);
    ASSERT_EQ(Cows(), 5);
    struct Case {
        const char* what;
        float target;
        int caught;
        int cowsAfter;
    };
    // The rows run one after another on the same field, each starting from what the last one left,
    // so their order matters: 5 stay 5, then 5 - 2 + 2 = 5, then 5 - 1 = 4, which is already above
    // the truncated target of 3.
    const Case cases[] = {
        {"fewer wanted: all stay", 3.0f, 0, 5},
        {"2 caught of 5, target 5: 2 added", 5.0f, 2, 5},
        {"1 caught, target 3.9: none added", 3.9f, 1, 4},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.caught; ++i)
            for (engine::Transform* child : spawner->transform().children()) {
                Animal* a = child->gameObject().GetComponent<Animal>();
                // A caught animal is still an active child until the next frame, so without the
                // hasAnimalHunted check the second catch would pick the same cow again.
                if (!child->gameObject().activeSelf() || a->animalValues->hasAnimalHunted) continue;
                a->animalValues->onAnimalCought();
                break;
            }
        // Set after the catches and before the event, so the pass sees both the lowered count and
        // the new target.
        wild->LevelAnimalsData[0].AnimalsData[0].count = Exactly(c.target);
        FirstAnimalsSpawnEvent::Invoke();
        EXPECT_EQ(Cows(), c.cowsAfter) << c.what;
        // The count is right straight after the pass, but the caught animals leave the children
        // only in this frame.
        app.Frame(1.0 / 60.0);
        EXPECT_EQ(LiveChildren(), c.cowsAfter) << c.what;
    }
}

TEST_F(SpawnerTest, APassRunsAgainThirtySecondsAfterTheLast)
{
    Build(1, 2.0f);
    // Changing the entry does nothing by itself; the new target is read when the next pass runs.
    wild->LevelAnimalsData[0].AnimalsData[0].count = Exactly(4.0f);
    // 290 frames of 0.1 s make 29 s, still short of the pass. The 15 below bring it to 30.5 s,
    // half a second over, so rounding in the summed steps cannot decide the result.
    for (int i = 0; i < 29 * 10; ++i) app.Frame(0.1);
    EXPECT_EQ(Cows(), 2);
    for (int i = 0; i < 15; ++i) app.Frame(0.1);
    EXPECT_EQ(Cows(), 4);
}

TEST_F(SpawnerTest, PastureRequestIsAnsweredWithFreshAnimalsNeitherPlacedNorCounted)
{
    Build(1, 1.0f);
    // The `true` asks for animals that already count as caught, and 17 is the area mask they may
    // walk on; both are checked on each animal below.
    const SpawnedAnimals answer =
        SpawnAnimalEvent::Invoke(AnimalKind::Cow, 2, true, 17, points, {1.0f, 3.0f}, 0.0f);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 2u);
    for (Animal* a : *answer) {
        EXPECT_TRUE(a->gameObject().activeSelf());
        EXPECT_FALSE(a->isUpdateingStateValid);  // the pasture starts it after the hop
        EXPECT_TRUE(a->animalValues->hasAnimalHunted);
        EXPECT_EQ(a->animalValues->walkableAreasIndex, 17);
        EXPECT_NE(a->initialTrnasform, nullptr);
    }
    // Still the one cow from the first pass. Counting the pasture's two as well would give 3, and
    // later passes would spawn too few.
    EXPECT_EQ(Cows(), 1);

    // A kind that no level lists still gets its template; an unknown one gets an empty answer.
    const SpawnedAnimals giraffes = SpawnAnimalEvent::Invoke(AnimalKind::Giraffe, 1, true, 17, points, {}, 0.0f);
    // The answer is a pointer to a list, so null and empty differ: the rhino request below must be
    // answered, but with no animals in it.
    ASSERT_TRUE(giraffes);
    ASSERT_EQ(giraffes->size(), 1u);
    EXPECT_EQ(giraffes->front()->myInfo, giraffe);
    const SpawnedAnimals rhinos = SpawnAnimalEvent::Invoke(AnimalKind::Rhino, 1, true, 17, points, {}, 0.0f);
    ASSERT_TRUE(rhinos);
    EXPECT_TRUE(rhinos->empty());
}

TEST_F(SpawnerTest, MoreAnimalsThanWalkPointsStillAllSpawn)
{
    // Four cows share two points. The first two take them all and the other two are lent a point
    // already in use, which is the 2 that lentWhileFullCount reports.
    Build(1, 4.0f, 2);
    EXPECT_EQ(Cows(), 4);
    EXPECT_EQ(LiveChildren(), 4);
    EXPECT_EQ(points->lentWhileFullCount(), 2u);
}

TEST_F(SpawnerTest, PooledAnimalsAreReused)
{
    Build(1, 1.0f);
    engine::Transform* only = spawner->transform().children().front();
    only->gameObject().GetComponent<Animal>()->animalValues->onAnimalCought();
    app.Frame(1.0 / 60.0);  // back in its pool
    FirstAnimalsSpawnEvent::Invoke();
    EXPECT_EQ(Cows(), 1);
    // children() includes switched-off animals, so a second cow made next to the pooled one would
    // show up here as 2.
    ASSERT_EQ(spawner->transform().children().size(), 1u);
    EXPECT_EQ(spawner->transform().children().front(), only);
    EXPECT_TRUE(only->gameObject().activeSelf());
}

TEST_F(SpawnerTest, TheFirstCatchLessonAimsAtTheOldestCowAndCompletesAfterItsCatches)
{
    MakeLessons();
    Build(1, 2.0f);
    // A reference into the spawner's map, not a copy, so the check after the catch sees the list
    // as the spawner has changed it.
    const std::vector<Animal*>& cows = spawner->tutorialAnimalsInField[AnimalKind::Cow];
    ASSERT_EQ(cows.size(), 2u);
    EXPECT_EQ(cows[0]->gameObject().transform().parent(), &spawner->transform());
    Animal* oldest = cows[0];
    Animal* next = cows[1];

    // Raised without a parameter the channel starts the step; raised with an animal it reports a
    // catch. This lesson already counts the start as performed, while the second lesson does not.
    first->thisStepActionsEvent->Raise();  // the tutorial starts the step
    EXPECT_EQ(tutorialLog, std::vector<std::string>{"start " + oldest->gameObject().name()});
    EXPECT_EQ(first->performedCount, 1);

    // The catch takes the cow off the lesson's list, which moves the next one to the front. The
    // raise that follows completes the lesson.
    oldest->animalValues->onAnimalCought();
    first->thisStepActionsEvent->Raise({oldest});  // what the caught cow raises through the manager
    EXPECT_EQ(cows, std::vector<Animal*>{next});
    EXPECT_EQ(tutorialLog.back(), "completed");
}

// The parameter is the player's level.
struct SecondLessonTest : SpawnerTest, ::testing::WithParamInterface<int> {};

TEST_P(SecondLessonTest, RunsOnlyAtLevelTwoAndCountsOnlyCatches)
{
    const int level = GetParam();
    MakeLessons();
    Build(level, 0.0f);
    // Both lessons listen to one channel, so the first is taken out of play to leave the raise
    // below to the second.
    first->SetIsThisAvailable(false);
    // The level's entry has no giraffes, so one is requested as not yet caught and put on the
    // lesson's list by hand.
    spawner->tutorialAnimalsInField[AnimalKind::Giraffe] =
        *SpawnAnimalEvent::Invoke(AnimalKind::Giraffe, 1, false, 8, points, {}, 0.0f);
    Animal* target = spawner->tutorialAnimalsInField[AnimalKind::Giraffe].front();

    first->thisStepActionsEvent->Raise();
    EXPECT_EQ(tutorialLog, level == 2 ? std::vector<std::string>{"start " + target->gameObject().name()}
                                      : std::vector<std::string>{});
    EXPECT_EQ(second->performedCount, 0);  // a start alone is no catch
}

// Levels 1 and 3 lie on either side of the one where the lesson runs, so a check for "2 or higher"
// or "2 or lower" would fail here.
INSTANTIATE_TEST_SUITE_P(Levels, SecondLessonTest, ::testing::Values(1, 2, 3));

}  // namespace
