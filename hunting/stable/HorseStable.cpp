/*
 * Unlocks the stable once the player's level is high enough, stores that unlock, and swaps between
 * the horse icon in the stable and the rider object. Start checks the level itself before
 * listening for level changes, and hides the stable if it is still locked. The tutorial events are
 * tied to the same state: the start step is raised only for an unlocked stable, and the completed
 * step is raised on dismounting.
 */
#include "hunting/stable/HorseStable.h"

#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SavedBool.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tutorial/TutorialHelper.h"

namespace {
// Scene objects left unset are skipped, so callers need no null tests.
void SetShown(engine::GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}
}  // namespace

// ---- Saved state ----

bool HorseStable::IsThisAvailable() const { return SavedBool::Read(app().store(), GameManager::GetSaveKey(key), false); }

void HorseStable::SetIsThisAvailable(bool value) { Save(GameManager::GetSaveKey(key), value); }

void HorseStable::Save(const std::string& storeKey, bool value) { SavedBool::Write(app().store(), storeKey, value); }

bool HorseStable::LoadSave(const std::string& storeKey, bool defaultValue)
{
    return SavedBool::Read(app().store(), storeKey, defaultValue);
}

// ---- Lifecycle ----

void HorseStable::Start()
{
    SetShown(horseRiderObject, false);  // every game starts on foot
    // A game closed between a level-up and the page's closing already has the level: the
    // stable then opens now instead of waiting for the next level.
    OnLevelChanged();
    // Tested after OnLevelChanged, which may just have unlocked the stable.
    if (!IsThisAvailable()) gameObject().SetActive(false);  // hidden, still listening

    // The event is kept in a member so that OnDestroy unregisters from the very object used here,
    // without going through the tutorial step again.
    horseActions_ = horseRiderTutorial ? horseRiderTutorial->thisStepActionsEvent : nullptr;
    if (horseActions_)
        horseActions_->RegisterListener(LegacyGameEvent::Listener::Bind<&HorseStable::ShowHorseTutorial>(this));
    OnLevelChangedEvent::Register(OnLevelChangedEvent::Callback::Bind<&HorseStable::OnLevelChanged>(this));
    registered_ = true;
}

void HorseStable::OnDestroy()
{
    if (!registered_) return;
    registered_ = false;
    if (horseActions_)
        horseActions_->UnRegisterListener(LegacyGameEvent::Listener::Bind<&HorseStable::ShowHorseTutorial>(this));
    horseActions_ = nullptr;
    // The channels outlive the scene only while their holder does.
    if (!GameEventsManager::Instance()) return;
    OnLevelChangedEvent::UnRegister(OnLevelChangedEvent::Callback::Bind<&HorseStable::OnLevelChanged>(this));
}

// ---- The level gate ----

void HorseStable::OnLevelChanged()
{
    // The required level itself is enough: with levelAvailability 3, level 2 returns and level 3
    // unlocks. Once the unlock is saved, later level changes stop here.
    if (IsThisAvailable() || playerData->levelEntity->GetAmount() < static_cast<float>(levelAvailability)) return;
    SetIsThisAvailable(true);
    // Start may have deactivated this object while it was locked.
    gameObject().SetActive(true);
}

// ---- Mounting ----

void HorseStable::ActivateHorseRider()
{
    SetShown(horseIconInStable, false);
    SetShown(horseRiderObject, true);
}

void HorseStable::DeActiveHorseRider()
{
    TutorialHelper* step = horseRiderTutorial;
    // Raised before the objects are swapped, so the rider is not yet hidden by this call when
    // listeners run.
    if (step && step->IsThisAvailable() && step->onThisStepCompletedEvent) step->onThisStepCompletedEvent->Raise({step});
    SetShown(horseIconInStable, true);
    SetShown(horseRiderObject, false);
}

// ---- Tutorial ----

void HorseStable::ShowHorseTutorial(const LegacyGameEvent::Parameters& /*parameters*/)
{
    TutorialHelper* step = horseRiderTutorial;
    if (!step || !IsThisAvailable() || !step->onThisStepStartEvent) return;
    // The first parameter is the station's object, or the stable itself when no station is set;
    // the second is the step.
    step->onThisStepStartEvent->Raise({stationTr ? &stationTr->gameObject() : &gameObject(), step});
}
