/*
 * Runs an upgrade point in a real engine application over an in-memory store, so that tests can
 * play it frame by frame. SetUp creates the player data and tutorial steps; Load builds the scene
 * around them, attaches the probes and runs one frame. A test then moves the body, changes cash or
 * level or calls the page directly, and reads the outcome from the page's objects, the store and
 * the logs. The tuning and the tutorial switch are read while the scene is built, so they must be
 * set before Load.
 */
#pragma once
// A small scene for the upgrade tests: the channel holder, a HUD with the upgrade point's page,
// the point itself with the shipped tutorial's upgrade step, and a "Player" body standing away
// from the mat. Tests write the store first (a saved game) and then Load() the scene; the
// probes hear the step's start and completed events and the joystick's broadcast switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/HudContent.h"
#include "content/PlayerDataContent.h"
#include "content/RanchLayout.h"
#include "content/TutorialContent.h"
#include "content/UpgradeContent.h"
#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/events/GameEventsManager.h"
#include "core/events/LegacyGameEvent.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/app/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progression/upgrade/UpgradeActionStation.h"
#include "progression/upgrade/UpgradeHandler.h"
#include "progression/upgrade/UpgradePageHandler.h"
#include "tutorial/HandTutorial.h"
#include "tutorial/TutorialHelper.h"

namespace upgrade_test {

constexpr double kDt = 1.0 / 60.0;
// Complete store keys, prefix included, because tests read and write the store directly.
inline const std::string kShownKey = "#SAVE_KEY#_UpgradeStation";
inline const std::string kUpgradeStepKey = "#SAVE_KEY#_Tutorial_Upgrade";

// Everything a legacy event carried, one entry per raise.
struct LegacyLog {
    std::vector<LegacyGameEvent::Parameters> raised;
    // Bound by address when registered, so a log has to stay in place for as long as it listens;
    // that is why the logs are fixture members.
    void On(const LegacyGameEvent::Parameters& parameters) { raised.push_back(parameters); }
};

struct BroadcastLog {
    std::vector<bool> statuses;
    void On(bool status) { statuses.push_back(status); }
};

struct UpgradeFixture : ::testing::Test {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 7};
    PlayerData* playerData = nullptr;
    TutorialSteps steps;
    UpgradeTuning tuning = DefaultUpgradeTuning();
    // When false, the upgrade point is built with no tutorial step. The step itself still exists,
    // and the probes still listen to its events.
    bool withTutorial = true;
    UpgradePoint point;
    engine::GameObject* player = nullptr;
    LegacyLog started, completed;
    BroadcastLog broadcast;

    void SetUp() override
    {
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        steps = CreateTutorialSteps(app.assets(), DefaultTutorialTuning());
        app.SetScreenSize({1080, 1920});
    }

    void TearDown() override
    {
        // Unregistering needs the same method and object that Load bound. The logs die with the
        // fixture, so the step's events must not keep pointing at them.
        steps.upgrade->onThisStepStartEvent->UnRegisterListener(LegacyGameEvent::Listener::Bind<&LegacyLog::On>(&started));
        steps.upgrade->onThisStepCompletedEvent->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&LegacyLog::On>(&completed));
    }

    void Load()
    {
        // The builder runs when the scene is loaded, not here. It captures the fixture and fills
        // in point and player anew, so pointers a test took from them before another LoadScene are
        // out of date afterwards.
        app.AddScene({"upgrade", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          engine::Canvas& hud = AddHudCanvas(s);
                          point = AddUpgradePoint(s, hud, *playerData, withTutorial ? steps.upgrade : nullptr, nullptr,
                                                  tuning);
                          player = &s.CreateObject("Player");
                          player->SetTag("Player");
                          player->transform().SetPosition(Away());
                          player->AddComponent<engine::SphereCollider>().radius = 0.4f;
                          player->AddComponent<engine::Rigidbody>().isKinematic = true;
                      }});
        app.LoadScene(0);
        // Attached between LoadScene and the first frame, so that a step started during that frame
        // is already logged.
        steps.upgrade->onThisStepStartEvent->RegisterListener(LegacyGameEvent::Listener::Bind<&LegacyLog::On>(&started));
        steps.upgrade->onThisStepCompletedEvent->RegisterListener(
            LegacyGameEvent::Listener::Bind<&LegacyLog::On>(&completed));
        SetInputBroadcastStatusEvent::Register(
            SetInputBroadcastStatusEvent::Callback::Bind<&BroadcastLog::On>(&broadcast));
        app.Frame(kDt);
    }

    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // division lands just under a whole number. Run(0.2) gives 12 frames.
        const int frames = int(seconds / kDt + 0.5);
        for (int i = 0; i < frames; ++i) app.Frame(kDt);
    }

    static engine::Vector3 Away() { return RanchLayout::UpgradeStation() + engine::Vector3(0.0f, 0.0f, 12.0f); }
    // Only moves the body. The mat notices in the frames that follow, so a Run has to come before
    // any check.
    void StepOn() { player->transform().SetPosition(RanchLayout::UpgradeStation()); }
    void StepOff() { player->transform().SetPosition(Away()); }

    // The store before Load, or the entities after it.
    void SetCash(int cash) { playerData->cashEntity->SetAmount(float(cash) - playerData->cashEntity->GetAmount()); }
    // SetAmount takes a change, not a total, so the difference is passed: going from level 1 to 3
    // hands it 2.
    void SetLevel(int level) { playerData->levelEntity->SetAmount(float(level) - playerData->levelEntity->GetAmount()); }
    int Cash() const { return int(playerData->cashEntity->GetAmount()); }
    // The level-up page closing on a new level.
    void ReachLevel(int level)
    {
        // The level is set before the event, so that listeners find the new one when they look.
        SetLevel(level);
        OnLevelChangedEvent::Invoke();
    }

    UpgradePageHandler& Page() { return *point.page; }
    bool PageShown() const { return point.page->gameObject().activeInHierarchy(); }
    bool StationShown() const { return point.station->activeInHierarchy(); }
    bool CloseShown() const { return point.page->exitButtonObject->activeInHierarchy(); }
    bool HandShown() const
    {
        // The pointer is tested first because the page may have no hand at all.
        return point.page->handTutorialObject && point.page->handTutorialObject->gameObject().activeInHierarchy();
    }
    // Hands showing anywhere in the scene (each page must show at most one).
    int HandsShown()
    {
        std::vector<HandTutorial*> hands;
        // Searches the scene instead of following the page's own pointer, so a second hand left
        // behind by a refresh would be counted.
        app.activeScene().FindObjectsOfType<HandTutorial>(hands);
        return int(hands.size());
    }
};

}  // namespace upgrade_test
