// The stable's hooks of the horse step: a rider stopped at the market floor has the tutorial
// point back at the stable's mat, and putting the horse back completes the step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/PlayerDataContent.h"
#include "content/StableContent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "hunting/stable/HorseStable.h"
#include "tutorial/TutorialHelper.h"

namespace {

// What a tutorial channel was raised with.
struct Heard {
    std::vector<LegacyGameEvent::Parameters> raises;
    void On(const LegacyGameEvent::Parameters& p) { raises.push_back(p); }
};

// A stable with its rider, horse and mat (no characters, no manager), and the horse step with
// its own three channels.
struct StableTutorialTest : testing::Test {
    std::unique_ptr<engine::Application> app;
    TutorialHelper* step = nullptr;
    HorseStable* stable = nullptr;
    engine::GameObject* rider = nullptr;
    Heard started, completed;

    // A fresh game each time.
    void Start(bool stableSaved, bool stepToDo)
    {
        started.raises.clear();
        completed.raises.clear();
        app = std::make_unique<engine::Application>(std::make_unique<engine::MemoryStore>(), 3);
        engine::Assets& assets = app->assets();
        step = &assets.Create<TutorialHelper>("horse step");
        step->saveKey = "HorseRider";
        step->onThisStepStartEvent = &assets.Create<LegacyGameEvent>("start");
        step->onThisStepCompletedEvent = &assets.Create<LegacyGameEvent>("completed");
        step->thisStepActionsEvent = &assets.Create<LegacyGameEvent>("actions");
        step->onThisStepStartEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&Heard::On>(&started));
        step->onThisStepCompletedEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&Heard::On>(&completed));
        step->SetIsThisAvailable(stepToDo);
        if (stableSaved) app->store().SetInt("#SAVE_KEY#_" + DefaultStableTuning().key, 1);
        PlayerData& playerData = CreatePlayerData(assets, DefaultPlayerDataTuning());
        app->AddScene({"t", [this, &playerData](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          rider = &s.CreateObject("HorseRider");
                          stable = &AddHorseStable(s, playerData, *rider, step);
                      }});
        app->LoadScene(0);
        app->Frame(1.0 / 60.0);
    }
};

TEST_F(StableTutorialTest, StoppedRiderIsPointedBackToTheMatOnceTheStableStands)
{
    for (const bool stands : {true, false}) {
        SCOPED_TRACE(stands ? "stable stands" : "stable hidden");
        Start(stands, true);
        step->thisStepActionsEvent->Raise();  // what the stopped rider raises
        if (!stands) {
            EXPECT_TRUE(started.raises.empty());
            continue;
        }
        ASSERT_EQ(started.raises.size(), 1u);
        ASSERT_EQ(started.raises[0].size(), 2u);
        EXPECT_EQ(started.raises[0][0], &stable->stationTr->gameObject());
        EXPECT_EQ(started.raises[0][1], step);
    }
}

TEST_F(StableTutorialTest, PuttingTheHorseBackCompletesTheStepWhileItIsToDo)
{
    for (const bool toDo : {true, false}) {
        SCOPED_TRACE(toDo ? "step to do" : "step done");
        Start(true, toDo);
        EXPECT_FALSE(rider->activeSelf());  // the first frame parks the rider
        stable->ActivateHorseRider();
        EXPECT_TRUE(rider->activeSelf());
        EXPECT_FALSE(stable->horseIconInStable->activeSelf());
        EXPECT_TRUE(completed.raises.empty());

        stable->DeActiveHorseRider();
        EXPECT_FALSE(rider->activeSelf());
        EXPECT_TRUE(stable->horseIconInStable->activeSelf());
        ASSERT_EQ(completed.raises.size(), toDo ? 1u : 0u);
        if (toDo) {
            EXPECT_EQ(completed.raises[0], LegacyGameEvent::Parameters{step});
        }
    }
}

}  // namespace
