/*
 * Ties the upgrade station to the player's level and the tutorial's upgrade step to the player's
 * cash. A level change leads to CheckForUpgradeActivation, which shows the station and saves the
 * flag. A money event leads to RaiseUpgradeActions, which raises the step's own event, and that
 * comes back to OnUpgradeTutorialAction. Start makes these registrations and OnDestroy must undo
 * the same ones.
 */
#include "progression/upgrade/UpgradeHandler.h"

#include "core/data/CashEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SavedBool.h"
#include "core/events/GameEventsManager.h"
#include "core/events/OnLevelChangedEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "progression/upgrade/UpgradePageHandler.h"
#include "tutorial/TutorialHelper.h"

// ---- Saved state ----

bool UpgradeHandler::IsThisAvailable() const
{
    return SavedBool::Read(app().store(), GameManager::GetSaveKey(key), false);
}

// Save and LoadSave take a finished store key, so the stem is expanded here, exactly as
// IsThisAvailable does when it reads the flag.
void UpgradeHandler::SetIsThisAvailable(bool value) { Save(GameManager::GetSaveKey(key), value); }

void UpgradeHandler::Save(const std::string& storeKey, bool value) { SavedBool::Write(app().store(), storeKey, value); }

bool UpgradeHandler::LoadSave(const std::string& storeKey, bool defaultValue)
{
    return SavedBool::Read(app().store(), storeKey, defaultValue);
}

// ---- Lifecycle ----

void UpgradeHandler::Start()
{
    OnLevelChangedEvent::Register(OnLevelChangedEvent::Callback::Bind<&UpgradeHandler::CheckForUpgradeActivation>(this));
    OnMoneyCollectedEvent::Register(OnMoneyCollectedEvent::Callback::Bind<&UpgradeHandler::RaiseUpgradeActions>(this));
    // The event is kept in a member so that OnDestroy unregisters from the very one used here,
    // without going through the helper again.
    upgradeActions_ = upgradeTutorialHelper ? upgradeTutorialHelper->thisStepActionsEvent : nullptr;
    if (upgradeActions_)
        upgradeActions_->RegisterListener(
            LegacyGameEvent::Listener::Bind<&UpgradeHandler::OnUpgradeTutorialAction>(this));
    registered_ = true;
    // A station unlocked in an earlier game shows from the saved flag, with no level change
    // needed.
    if (station) station->SetActive(IsThisAvailable());
}

void UpgradeHandler::OnDestroy()
{
    // An object destroyed before its Start has registered nothing.
    if (!registered_) return;
    registered_ = false;
    if (upgradeActions_)
        upgradeActions_->UnRegisterListener(
            LegacyGameEvent::Listener::Bind<&UpgradeHandler::OnUpgradeTutorialAction>(this));
    upgradeActions_ = nullptr;
    // The channels outlive the scene only while their holder does.
    if (!GameEventsManager::Instance()) return;
    OnLevelChangedEvent::UnRegister(
        OnLevelChangedEvent::Callback::Bind<&UpgradeHandler::CheckForUpgradeActivation>(this));
    OnMoneyCollectedEvent::UnRegister(OnMoneyCollectedEvent::Callback::Bind<&UpgradeHandler::RaiseUpgradeActions>(this));
}

// ---- The station ----

void UpgradeHandler::OnAboutToUpgradePlayer()
{
    if (upgradePageHandler) upgradePageHandler->SetActivationState(true);
}

void UpgradeHandler::CheckForUpgradeActivation()
{
    // The saved flag is tested first, so the activation below runs once. Level 1 returns here,
    // level 2 or higher goes on.
    if (IsThisAvailable() || playerData->levelEntity->GetAmount() < static_cast<float>(kStationLevel)) return;
    if (station) station->SetActive(true);
    // The flag must be saved before the tutorial call below, which returns early while
    // IsThisAvailable is false.
    SetIsThisAvailable(true);
    OnUpgradeTutorialAction({});
}

// ---- Tutorial ----

void UpgradeHandler::RaiseUpgradeActions()
{
    if (upgradeActions_) upgradeActions_->Raise();
}

void UpgradeHandler::OnUpgradeTutorialAction(const LegacyGameEvent::Parameters& /*parameters*/)
{
    TutorialHelper* step = upgradeTutorialHelper;
    // Two different flags: the step's own availability, and this handler's, which says the station
    // has been shown.
    if (!step || !step->IsThisAvailable() || !IsThisAvailable()) return;
    // 99 in cash returns here and 100 goes on. The next money event brings another try.
    if (playerData->cashEntity->GetAmount() < static_cast<float>(kTutorialCashAmount)) return;
    if (step->onThisStepStartEvent) step->onThisStepStartEvent->Raise({&gameObject(), step});
}
