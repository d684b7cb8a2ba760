// The animal templates: one per kind, each wired to its info, and a wild animal made from one
// walks the wild-hunt ground on its kind's area and starts in the graph's initial state.
#include <gtest/gtest.h>

#include <memory>

#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/AnimalSpawner.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/AnimalAgentContent.h"
#include "content/AnimalBehaviourContent.h"
#include "content/AnimalContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayers.h"
#include "content/SplashContent.h"
#include "content/TutorialContent.h"
#include "content/WildHuntContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/view/AnimalColliderHelper.h"
#include "engine/physics/Collider.h"

namespace {

// Checks the templates twice over: first field by field against the info and graph they were built
// from, then through a spawned field whose animals must carry the same wiring into a running
// scene.
TEST(AnimalAgentContent, EveryKindGetsItsTemplateAndTheWildHuntFieldFillsFromThem)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    PlayerData& playerData = CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
    // The argument is the difference to 2, not the level itself: an amount of 1 is passed 1. The
    // line reaches level 2 because SetAmount adds to the present amount, so passing a plain 2
    // would overshoot.
    playerData.levelEntity->SetAmount(2.0f - playerData.levelEntity->GetAmount());
    const TutorialSteps tutorial = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
    const WildHuntContent wild = CreateWildHuntContent(app.assets());
    const AnimalContent animals = CreateAnimalContent(app.assets());
    AssignWildHuntAnimalInfos(wild, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });
    // The checks after the first frame expect every animal still in graph.initialState, so this
    // test uses the idle-only graph; the behaviours' full graph is left to the next test.
    const AnimalStateGraph graph = CreateIdleOnlyAnimalGraph(app.assets());
    const auto prefabs =
        CreateAnimalPrefabs(app.assets(), animals, graph, playerData, CreateAnimalSplashData(app.assets()), tutorial);

    // Comparing sizes first catches a missing or surplus template, which the loop over the tunings
    // alone could not fully show.
    ASSERT_EQ(prefabs.size(), AnimalKindTunings().size());
    for (const AnimalKindTuning& kind : AnimalKindTunings()) {
        AnimalInfo* info = animals.InfoOf(kind.kind);
        // The template is read from the info rather than from the returned collection, which
        // proves that CreateAnimalPrefabs also stored it there. The null check below is an ASSERT
        // because the lines after it dereference the pointer.
        Animal* prefab = info->animalPrefab;
        ASSERT_NE(prefab, nullptr) << kind.name;
        EXPECT_EQ(prefab->myInfo, info);
        EXPECT_EQ(prefab->gameObject().layer(), RanchLayers::Animal);
        // The agent's mask must equal the mask of the info's one area, so an extra area fails the
        // test as surely as a missing one.
        EXPECT_EQ(prefab->navMeshAgent->areaMask, AreaMask(info->wildHuntArea));
        EXPECT_EQ(prefab->initialState, graph.initialState);
        EXPECT_EQ(prefab->animalValues->data, info->animalData);
        EXPECT_NE(prefab->animalNeck, nullptr);
        EXPECT_NE(prefab->animalValues->hpPos, nullptr);
        auto* catchable = prefab->gameObject().GetComponent<AnimalColliderHelper>();
        ASSERT_NE(catchable, nullptr);
        EXPECT_EQ(catchable->animal, prefab);
        // The collider's own object is checked as well as the root above, since a layer belongs to
        // one object and the collider may sit on another.
        EXPECT_EQ(catchable->MyCollider()->gameObject().layer(), RanchLayers::Animal);
        EXPECT_EQ(prefab->gameObject().GetComponentInChildren<engine::MeshRenderer>()->model, AnimalModelName(kind));
    }
    // A second call reuses the templates.
    EXPECT_EQ(CreateAnimalPrefabs(app.assets(), animals, graph, playerData, CreateAnimalSplashData(app.assets()),
                                  tutorial),
              prefabs);

    // Stays null until the scene's builder runs and fills it through the reference capture, so it
    // may be read only after LoadScene.
    AnimalSpawner* spawner = nullptr;
    app.AddScene({"t", [&](engine::Scene& s) {
                      s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                      WalkablePointsHandler& points = AddWildHuntGround(s, wild);
                      spawner = &AddAnimalSpawner(s, wild, points, playerData, animals, tutorial);
                  }});
    app.LoadScene(0);
    // One frame lets the new components start and the spawner fill its field; the checks below
    // look at the animals right after it.
    app.Frame(1.0 / 60.0);

    // An empty field would let the loop below pass without checking one animal, hence the ASSERT.
    ASSERT_GT(spawner->transform().childCount(), 0u);  // level 2: cows and giraffes, and a zebra or two
    for (engine::Transform* child : spawner->transform().children()) {
        Animal* animal = child->gameObject().GetComponent<Animal>();
        EXPECT_EQ(animal->currentState, graph.initialState);
        EXPECT_TRUE(animal->navMeshAgent->isOnNavMesh()) << child->gameObject().name();
        // Only membership is tested: a kind from outside the level fails, but no kind is required
        // to be present, as the mix can vary.
        EXPECT_TRUE(animal->AnimalKind() == AnimalKind::Cow || animal->AnimalKind() == AnimalKind::Giraffe ||
                    animal->AnimalKind() == AnimalKind::Zebra);
    }
}

// With the behaviours' own graph, the field's animals wander the wild-hunt ground for a minute,
// each holding exactly one walk point at any time.
TEST(AnimalAgentContent, WildAnimalsWanderOnTheGroundHoldingOnePointEach)
{
    engine::Application app(std::make_unique<engine::MemoryStore>());
    PlayerData& playerData = CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
    playerData.levelEntity->SetAmount(2.0f - playerData.levelEntity->GetAmount());
    const TutorialSteps tutorial = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
    const WildHuntContent wild = CreateWildHuntContent(app.assets());
    const AnimalContent animals = CreateAnimalContent(app.assets());
    AssignWildHuntAnimalInfos(wild, [&animals](AnimalKind kind) { return animals.InfoOf(kind); });
    // The returned templates are not needed here: the spawner is given animals, and its infos now
    // hold them. The call must therefore come before the scene is loaded.
    CreateAnimalPrefabs(app.assets(), animals, CreateAnimalStateGraph(app.assets()), playerData,
                        CreateAnimalSplashData(app.assets()), tutorial);

    AnimalSpawner* spawner = nullptr;
    WalkablePointsHandler* points = nullptr;
    app.AddScene({"t", [&](engine::Scene& s) {
                      s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                      points = &AddWildHuntGround(s, wild);
                      spawner = &AddAnimalSpawner(s, wild, *points, playerData, animals, tutorial);
                  }});
    app.LoadScene(0);
    app.Frame(1.0 / 60.0);

    // The animals are collected once and used for the whole minute, so the test relies on none of
    // them being destroyed meanwhile. field and start share their indices, which the distance
    // check at the end needs.
    std::vector<Animal*> field;
    for (engine::Transform* child : spawner->transform().children())
        field.push_back(child->gameObject().GetComponent<Animal>());
    ASSERT_FALSE(field.empty());
    std::vector<engine::Vector3> start;
    for (Animal* a : field) start.push_back(a->transform().position());

    // 60 * 60 steps of 1/60 second make 3600 frames, one minute of game time. The points are
    // checked on frames 0, 60 and so on up to 3540, which is 60 times.
    for (int i = 0; i < 60 * 60; ++i) {
        app.Frame(1.0 / 60.0);
        if (i % 60 != 0) continue;
        std::size_t held = 0;
        // An animal's point sits in one of two fields, so both are counted; a standing animal with
        // one of them set adds 1.
        for (Animal* a : field) held += (a->initialTrnasform ? 1u : 0u) + (a->idleRandomTransform ? 1u : 0u);
        ASSERT_EQ(held, field.size()) << "second " << i / 60;
        // Free and held points must always make up the full list: with 40 points and 6 animals, 34
        // stay free. A point that is never given back makes the sum too small, and one given back
        // twice makes it too large.
        ASSERT_EQ(points->currentPoints.size() + held, points->allWalkablePoints.size());
    }
    int moved = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        EXPECT_TRUE(field[i]->navMeshAgent->isOnNavMesh());
        // The squared distance avoids a root; above 1.0 means more than one unit from the start,
        // so small shifts on the spot do not count as wandering.
        if ((field[i]->transform().position() - start[i]).SqrMagnitude() > 1.0f) ++moved;
    }
    // One animal is enough, because where each one stands after the minute depends on its choices
    // and some may be back near their start.
    EXPECT_GT(moved, 0);
}

}  // namespace
