// The catch with a hunter: on foot the flight starts at once, a rider's catch waits for the lasso
// to bring the animal in, and the backpack bounce is asked for on every flight update from 85 %.
#include <gtest/gtest.h>

#include <memory>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/PlayerDataContent.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/Tweens.h"
#include "hunting/feedback/HuntRopeHandler.h"
#include "hunting/hunter/Hunter.h"

namespace {

// Runs the same catch twice, with the bool parameter copied into the hunter's isRiding. SetUp
// creates the assets, then the scene, then the animal from its template; the hunter exists only
// once LoadScene has run the scene lambda. The test raises the catch through the animal's own
// onAnimalCought callback and, for a rider, plays the lasso's part through HuntRopeHandler's
// static animalCalls. Flying() reads the outcome from outside, by asking the scene's Tweens
// whether something still animates the animal.
struct CatchByHunterTest : ::testing::TestWithParam<bool> {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    PlayerData* playerData = nullptr;
    Hunter* hunter = nullptr;
    Animal* animal = nullptr;

    void SetUp() override
    {
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        auto& data = app.assets().Create<AnimalData>("Data");
        // The flight lasts 1 s, so the twelve 0.1 s frames at the end of the test, 1.2 s in all,
        // carry it past its end.
        data.coughtAnimTime = 1.0f;
        auto& info = app.assets().Create<AnimalInfo>("Info");
        info.animalData = &data;
        engine::Prefab& p = app.assets().CreatePrefab("Cow", [&](engine::GameObject& root) {
            auto& a = root.AddComponent<Animal>();
            a.myInfo = &info;
            a.playerData = playerData;
            a.animalValues->data = &data;
        });
        app.AddScene({"t", [&](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          engine::GameObject& character = s.CreateObject("Hunter");
                          character.transform().SetPosition({20.0f, 0.0f, 0.0f});
                          hunter = &character.AddComponent<Hunter>();
                          hunter->playerData = playerData;
                          hunter->isRiding = GetParam();
                          hunter->hunterBackTransform = &character.CreateChild("Back").transform();
                          engine::GameObject& area = s.CreateObject("Area");
                          auto& points = area.AddComponent<WalkablePointsHandler>();
                          points.allWalkablePoints = {&s.CreateObject("Point", &area.transform()).transform()};
                      }});
        app.LoadScene(0);
        app.Frame(1.0 / 60.0);
        animal = Animal::Create(*p.GetComponent<Animal>());
        engine::Scene& scene = app.activeScene();
        animal->SetInitials(scene.CreateObject("Spawner").transform(), false, 8);
        animal->SetNavigationValues(*scene.Find("Area")->GetComponent<WalkablePointsHandler>(), {1.0f, 2.0f}, 0.0f);
        animal->SetInitialPos();
    }
    bool Flying() const { return app.activeScene().GetService<engine::Tweens>().IsTweening(animal->gameObject()); }
};

TEST_P(CatchByHunterTest, OnFootTheFlightStartsAtOnceARidersCatchWaitsForTheLasso)
{
    const bool riding = GetParam();
    // No frame runs between the catch and the checks below, so the count, the hunter reference and
    // the flight on foot must all be set inside this call.
    animal->animalValues->onAnimalCought();
    EXPECT_EQ(playerData->currentHuntedAnimalCount, 1);  // the hunter counted it either way
    EXPECT_EQ(animal->animalValues->hunter, hunter);
    EXPECT_EQ(Flying(), !riding);
    if (riding) {
        // The pull moves the animal at once, to 2 short of the hunter at x = 20; the flight is
        // checked only after the reached call that follows.
        HuntRopeHandler::animalCalls.pullAnimal(*animal, {18.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(animal->transform().position().x, 18.0f);
        HuntRopeHandler::animalCalls.onAnimalReachedHunter(*animal);
        EXPECT_TRUE(Flying());
    }
    for (int i = 0; i < 12; ++i) app.Frame(0.1);
    EXPECT_FALSE(animal->gameObject().activeSelf());
}

// Bool() yields false and true, so the test runs once on foot and once riding.
INSTANTIATE_TEST_SUITE_P(OnFootAndRiding, CatchByHunterTest, ::testing::Bool());

}  // namespace
