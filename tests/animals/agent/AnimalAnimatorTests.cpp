// The animals' animator: a wild animal from its template plays the states its behaviours ask for
// (the renderer reads the parameters and the clips started), and a pooled copy comes back idle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/AnimalAgentContent.h"
#include "content/AnimalBehaviourContent.h"
#include "content/AnimalContent.h"
#include "content/PlayerDataContent.h"
#include "content/SplashContent.h"
#include "content/TutorialContent.h"
#include "content/WildHuntContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/game/GameManager.h"
#include "core/events/GameEventsManager.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

namespace {

// Fixture that builds the real content and a level-1 field, then picks one animal from it for the
// tests to drive by hand. The graph is kept so that a test can name the state it enters, and the
// template so that it can ask the pool for another copy.
struct AnimalAnimatorTest : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    AnimalStateGraph graph;
    Animal* prefab = nullptr;
    Animal* animal = nullptr;  // a cow of the level-1 field, its state machine halted

    void SetUp() override
    {
        PlayerData& playerData = CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        const TutorialSteps tutorial = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
        const WildHuntContent wild = CreateWildHuntContent(app.assets());
        const AnimalContent animals = CreateAnimalContent(app.assets());
        AssignWildHuntAnimalInfos(wild, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });
        graph = CreateAnimalStateGraph(app.assets());
        prefab = CreateAnimalPrefabs(app.assets(), animals, graph, playerData, CreateAnimalSplashData(app.assets()),
                                     tutorial)
                     .at(AnimalKind::Cow);
        AnimalSpawner* spawner = nullptr;
        app.AddScene({"t", [&](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          WalkablePointsHandler& points = AddWildHuntGround(s, wild);
                          spawner = &AddAnimalSpawner(s, wild, points, playerData, animals, tutorial);
                      }});
        // Written to the store under the level's save key, and before the scene loads, because the
        // field is filled for the stored level during the first frame.
        app.store().SetInt(GameManager::GetSaveKey(playerData.levelEntity->saveKey), 1);  // the cows' level
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null
        // animal.
        ASSERT_GT(spawner->transform().childCount(), 0u);
        animal = spawner->transform().children().front()->gameObject().GetComponent<Animal>();
        animal->SetUpdatingStateStatus(false);  // only the states entered below act
    }

    engine::Animator& animator() { return *animal->myAnimator; }
    std::string StateName() { return std::string(animator().GetCurrentAnimatorStateInfo(0).name); }
    void Enter(State* state)
    {
        // The state changes at once, but the animator acts on its new parameters only when it is
        // updated; the frame gives it that update before a test reads the state name.
        animal->TransitionToState(state);
        app.Frame(1.0 / 60.0);
    }
    bool StartedClip(const std::string& clip)
    {
        // The list covers the latest frame only, so ask right after Enter, before another Frame.
        // It holds the whole scene's clips, hence the comparison with this animal's animator.
        for (const auto& start : app.activeScene().GetService<engine::AnimationSystem>().ClipsStartedThisFrame())
            if (start.player.Get() == &animator() && start.clip == clip) return true;
        return false;
    }
};

TEST_F(AnimalAnimatorTest, WalksRunsJumpsAndLandsBackIntoTheRunAsItsBehavioursSay)
{
    // Parameters are found by exact spelling, WlakSpeedCo included, so a rename has to be made
    // here and in the animator together. EXPECT lets one run report all the missing names.
    for (const char* name : {"IsWalking", "IsRunning", "IsJumpLand", "Jump", "WlakSpeedCo"})
        EXPECT_TRUE(animator().HasParameter(name)) << name;
    EXPECT_EQ(StateName(), "Idle");

    Enter(graph.walkState);
    EXPECT_EQ(StateName(), "Walk");
    Enter(graph.escapeState);
    EXPECT_EQ(StateName(), "Run");

    Enter(graph.jumpState);  // no link and no jump direction: it jumps on the spot
    EXPECT_EQ(StateName(), "Jump");
    EXPECT_TRUE(StartedClip("Jump")) << "the renderer is told the jump started";
    // A trigger is readable as a bool until a transition consumes it. Left set, it could start a
    // second jump after the landing.
    EXPECT_FALSE(animator().GetBool("Jump")) << "the trigger is used up";
    // Waits at most 60 frames, one second, and stops at the landing. The ASSERT after it tells a
    // landing from a loop that ran out.
    for (int i = 0; i < 60 && !animator().GetBool("IsJumpLand"); ++i) app.Frame(1.0 / 60.0);
    ASSERT_TRUE(animator().GetBool("IsJumpLand"));
    // Half a second, 30 frames, gives the landing time to play out before the state is read.
    for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60.0);
    EXPECT_EQ(StateName(), "Run") << "still fleeing after the landing";

    Enter(graph.idleState);
    EXPECT_EQ(StateName(), "Idle");
}

TEST_F(AnimalAnimatorTest, APooledAnimalTakenAgainStartsIdle)
{
    // Leaves the animal running before it is pooled, so that the idle checks below prove a reset
    // rather than an untouched start.
    Enter(graph.escapeState);
    ASSERT_EQ(StateName(), "Run");
    animal->gameObject().SetActive(false);  // back to its pool

    Animal* again = nullptr;
    // The pool may hand out other copies first, so it is asked until this very animal returns, at
    // most 32 times to keep the loop finite.
    for (int i = 0; i < 32 && again != animal; ++i) again = Animal::Create(*prefab);
    // The same object must come back: a different copy would be idle anyway and the checks below
    // would show nothing.
    ASSERT_EQ(again, animal);
    EXPECT_EQ(StateName(), "Idle");
    // The parameter is checked besides the state, because a leftover true would send the animator
    // back to Run on its next update.
    EXPECT_FALSE(animator().GetBool("IsRunning"));
}

}  // namespace
