// A catch tells the tutorial: while one of the animal's catch steps is still to do and every
// step before it is done, the current step's actions channel hears the caught animal. That is
// how the spawner moves the catch lessons on (it re-aims them at the next animal, or completes
// them).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalInfo.h"
#include "animals/AnimalValues.h"
#include "animals/NavMeshAreas.h"
#include "animals/agent/Animal.h"
#include "animals/spawning/WalkablePointsHandler.h"
#include "content/PlayerDataContent.h"
#include "content/TutorialContent.h"
#include "core/events/GameEventsManager.h"
#include "core/events/LegacyGameEvent.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {

// What a catch raised on the step channels: which channel, and the single parameter.
struct Report {
    const LegacyGameEvent* channel;
    const engine::Object* caught;
};

struct Recorder {
    LegacyGameEvent* channel = nullptr;
    std::vector<Report>* reports = nullptr;
    void OnRaise(const LegacyGameEvent::Parameters& parameters)
    {
        // The tutorial's own kick of a step comes with no parameters.
        if (!parameters.empty()) reports->push_back({channel, parameters.size() == 1 ? parameters[0] : nullptr});
    }
};

// The ranch's tutorial steps with their manager, two walk points and one animal template whose
// catch steps the case sets; the steps before `stepsDone` are completed first.
struct CatchTutorialScene {
    engine::Application app{std::make_unique<engine::MemoryStore>()};
    TutorialSteps steps = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
    std::vector<Report> reports;
    std::vector<Recorder> recorders;
    Animal* animal = nullptr;

    CatchTutorialScene(TutorialHelper* TutorialSteps::*first, TutorialHelper* TutorialSteps::*second, int stepsDone)
    {
        PlayerData& playerData = CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        auto& data = app.assets().Create<AnimalData>("Data");
        auto& info = app.assets().Create<AnimalInfo>("Info");
        info.animalData = &data;
        TutorialHelper* firstStep = first ? steps.*first : nullptr;
        TutorialHelper* secondStep = second ? steps.*second : nullptr;
        AnimalInfo* infoAsset = &info;
        AnimalData* dataAsset = &data;
        PlayerData* player = &playerData;
        engine::Prefab& prefab =
            app.assets().CreatePrefab("Animal", [infoAsset, dataAsset, player, firstStep, secondStep](engine::GameObject& root) {
            auto& a = root.AddComponent<Animal>();
            a.myInfo = infoAsset;
            a.playerData = player;
            a.animalValues->data = dataAsset;
            a.firstCatchTutorial = firstStep;
            a.secondCatchTutorial = secondStep;
        });
        WalkablePointsHandler* points = nullptr;
        engine::Transform* parent = nullptr;
        app.AddScene({"t", [&](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          AddTutorialManager(s, steps, DefaultTutorialTuning());
                          engine::GameObject& area = s.CreateObject("Area");
                          points = &area.AddComponent<WalkablePointsHandler>();
                          for (int i = 0; i < 2; ++i) {
                              engine::GameObject& point = s.CreateObject("Point", &area.transform());
                              point.transform().SetPosition({2.0f * float(i), 0.0f, 0.0f});
                              points->allWalkablePoints.push_back(&point.transform());
                          }
                          parent = &s.CreateObject("Spawner").transform();
                      }});
        app.LoadScene(0);
        for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);  // past the manager's kick of its step
        for (int i = 0; i < stepsDone; ++i) steps.all[i]->onThisStepCompletedEvent->Raise({steps.all[i]});

        std::set<LegacyGameEvent*> channels;
        for (TutorialHelper* step : steps.all) channels.insert(step->thisStepActionsEvent);
        recorders.reserve(channels.size());
        for (LegacyGameEvent* channel : channels) {
            recorders.push_back({channel, &reports});
            channel->RegisterListener(LegacyGameEvent::Listener::Bind<&Recorder::OnRaise>(&recorders.back()));
        }

        animal = Animal::Create(*prefab.GetComponent<Animal>());
        animal->SetInitials(*parent, false, AreaMask(NavMeshAreas::WildHunt));
        animal->SetNavigationValues(*points, {3.0f, 5.0f}, 1.0f);
        animal->SetInitialPos();
    }
    ~CatchTutorialScene()
    {
        for (Recorder& r : recorders)
            r.channel->UnRegisterListener(LegacyGameEvent::Listener::Bind<&Recorder::OnRaise>(&r));
    }
};

}  // namespace

TEST(AnimalCatchTutorialTest, ACatchReportsItselfToTheCurrentStepOnlyWhileItsCatchStepIsDue)
{
    using S = TutorialSteps;
    struct Case {
        const char* what;
        TutorialHelper* S::*first;
        TutorialHelper* S::*second;
        int stepsDone;   // steps completed before the catch, in order
        bool reported;  // the current step's channel hears the animal, once
    };
    const int firstCatchIndex = DefaultTutorialTuning().firstCatch.stepIndex;
    const int secondCatchIndex = DefaultTutorialTuning().secondCatch.stepIndex;
    const Case cases[] = {
        {"a cow while the first catch is the current step", &S::firstCatch, nullptr, firstCatchIndex, true},
        {"a cow before the tutorial has reached the catch", &S::firstCatch, nullptr, firstCatchIndex - 1, false},
        {"a cow once the first catch is done", &S::firstCatch, nullptr, firstCatchIndex + 1, false},
        {"a giraffe while the second catch is the current step", nullptr, &S::secondCatch, secondCatchIndex, true},
        {"a giraffe while only the first catch is current", nullptr, &S::secondCatch, firstCatchIndex, false},
        {"an animal no lesson is about", nullptr, nullptr, firstCatchIndex, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatchTutorialScene scene(c.first, c.second, c.stepsDone);
        TutorialManager* manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->CurrentTutorialStep(), c.stepsDone);
        const LegacyGameEvent* current = manager->thisStepActionsEvent;

        scene.animal->animalValues->onAnimalCought();
        if (c.reported) {
            ASSERT_EQ(scene.reports.size(), 1u);
            EXPECT_EQ(scene.reports[0].channel, current);
            EXPECT_EQ(scene.reports[0].caught, scene.animal) << "the caught animal, as the only parameter";
        } else {
            EXPECT_TRUE(scene.reports.empty());
        }
    }
}
