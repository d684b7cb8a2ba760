/*
 * Sets up a level-up scene that a test can drive frame by frame and read back. The constructor
 * makes the assets, then Load saves a level, builds the scene into built and hooks the log to the
 * event channels. From there UnlockPastureOf opens the page, RunFor lets its clips and delays
 * pass, and PressOk starts the closing. Load has to come first, because the helpers that read the
 * page, counter or model go through built, which is empty until the scene is built.
 */
#pragma once
// The level-up pieces as the ranch builds them (HUD counter, page, model stage and camera) on a
// bare HUD, with the shipped animal kinds and their model templates, and a log of the channels
// the page raises, in order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animals/AnimalInfo.h"
#include "content/AnimalContent.h"
#include "content/LevelUpContent.h"
#include "content/PlayerDataContent.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnLvlUpPageClosedEvent.h"
#include "core/events/OpenLevelUpPageEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "progression/level/AnimalRepresenter.h"
#include "progression/level/AnimalRepresenterHandler.h"
#include "progression/level/LevelCounter.h"
#include "progression/level/LevelUpPageHandler.h"
#include "progression/level/RepresenterCameraHandler.h"

namespace level_test {

constexpr double kDt = 1.0 / 60.0;

struct LevelUpWorld {
    engine::Application app{std::make_unique<engine::MemoryStore>(), 3};
    AnimalContent animals;
    PlayerData* playerData = nullptr;
    // Handed to AddLevelUp when the scene is built, so a test that wants other values changes it
    // before Load.
    LevelUpStageTuning stage = DefaultLevelUpStageTuning();
    LevelUpScene built;
    std::vector<std::string> log;  // "input off", "input on", "closed", "level changed"

    // Bind gets the addresses of these three members and the lambdas capture this, so the world
    // must stay where it was constructed while they are registered; a copy would log into the old
    // one.
    std::function<void(bool)> onInput = [this](bool on) { log.push_back(on ? "input on" : "input off"); };
    std::function<void()> onClosed = [this] { log.push_back("closed"); };
    std::function<void()> onLevel = [this] { log.push_back("level changed"); };

    LevelUpWorld()
    {
        // The representers are made from the animal content, so that has to exist first.
        animals = CreateAnimalContent(app.assets());
        playerData = &CreatePlayerData(app.assets(), DefaultPlayerDataTuning());
        CreateAnimalRepresenters(app.assets(), animals);
    }

    // A game saved at that level; the pieces have had their first frame.
    void Load(int level = 0)
    {
        // Saved before the scene loads, so the counter already finds this level when it starts.
        app.store().SetInt("#SAVE_KEY#_Level", level);
        app.AddScene({"level", [this](engine::Scene& s) {
                          s.CreateObject("events").AddComponent<GameEventsManager>().AssignChannels(s.app().assets());
                          auto& hud = s.CreateObject("HUD").AddComponent<engine::Canvas>();
                          built = AddLevelUp(s, hud, *playerData, nullptr, stage);
                      }});
        app.LoadScene(0);
        // Registered after LoadScene, so nothing raised while the scene is built gets into the
        // log, though the first frame's events would.
        SetInputBroadcastStatusEvent::Register(SetInputBroadcastStatusEvent::Callback::Bind(&onInput));
        OnLvlUpPageClosedEvent::Register(OnLvlUpPageClosedEvent::Callback::Bind(&onClosed));
        OnLevelChangedEvent::Register(OnLevelChangedEvent::Callback::Bind(&onLevel));
        Frame();
    }

    void Frame() { app.Frame(kDt); }
    float Now() const { return app.activeScene().time().time(); }
    void RunFor(float seconds)
    {
        // Runs whole frames until the scene clock is there, so it can pass the mark by part of a
        // frame. The 1e-4 slack keeps float rounding from adding one more: 0.4 s is meant to be 24
        // frames.
        const float until = Now() + seconds;
        while (Now() < until - 1e-4f) Frame();
    }

    int Level() const { return static_cast<int>(playerData->levelEntity->GetAmount()); }
    // SetAmount adds its argument to the level here and does not replace it: from a saved 7 this
    // gives 8.
    void AddLevel() { playerData->levelEntity->SetAmount(1.0f); }
    AnimalInfo& Info(AnimalKind kind) { return *animals.InfoOf(kind); }

    // What a pasture's unlock does: one level more, then the page on its kind.
    void UnlockPastureOf(AnimalKind kind)
    {
        // The level goes up before the page opens, because the page writes the level it finds at
        // that moment.
        AddLevel();
        OpenLevelUpPageEvent::Invoke(&Info(kind));
    }

    engine::GameObject& Page() const { return *built.page->parent; }
    // The result of Find is used unchecked, so name must be an object directly under Card.
    engine::GameObject& Card(const std::string& name) const { return Page().transform().Find("Card/" + name)->gameObject(); }
    engine::GameObject& OkButton() const { return Card("LevelUpOkButton"); }
    engine::Transform& Spot() const { return *built.stage->parent; }
    AnimalRepresenter* Model() const { return built.stage->currentRepresenter.Get(); }

    std::string CounterText() const { return built.counter->levelText->text; }
    bool CounterShown() const { return built.counter->stuffParent->activeInHierarchy(); }
    // Needs the button to be both visible through all its parents and interactable; while the page
    // closes after a press it must no longer pass.
    bool OkTappable() const
    {
        const engine::Button* button = OkButton().GetComponent<engine::Button>();
        return OkButton().activeInHierarchy() && button && button->IsInteractable();
    }
    // Fires onClick whether or not the button can be tapped, so a test that cares checks
    // OkTappable first.
    void PressOk() { OkButton().GetComponent<engine::Button>()->onClick.Invoke(); }
};

}  // namespace level_test
