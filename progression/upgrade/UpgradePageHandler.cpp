/*
 * Runs the upgrade page: it shows the price and level of the capacity and speed upgrades, and
 * sells them. Opening the page enables the object, which calls SetTextes; each purchase calls it
 * again, so the labels and buttons follow the stored levels and cash. Both purchases look up the
 * price at the current level, take the cash, and raise the level before that refresh. The capacity
 * purchase also drives the tutorial's hand and the exit button.
 */
#include "progression/upgrade/UpgradePageHandler.h"

#include <cstddef>

#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/events/LegacyGameEvent.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/events/SetInputBroadcastStatusEvent.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/upgrade/UpgradeData.h"
#include "tutorial/HandTutorial.h"
#include "tutorial/TutorialHelper.h"

namespace {

// Both upgrade levels live under this suffix; the amounts under their own.
const std::string kUpgradeSuffix = "Player";
const std::string kCapacitySuffix = "Player";
const std::string kSpeedSuffix = "Player_MoveSpeed";

void SetText(engine::Text* label, const std::string& text)
{
    if (label) label->text = text;
}

void SetInteractable(engine::Button* button, bool interactable)
{
    if (button) button->interactable = interactable;
}

}  // namespace

// Returns -1 when there is nothing to buy, which callers read as maxed. With three prices, level 1
// gives entry 0, level 3 gives entry 2 and level 4 gives -1.
int UpgradePageHandler::PriceAt(const std::vector<int>& prices, int level)
{
    // A level below 1 only comes from a damaged store; it buys nothing rather than read outside the list.
    if (level < 1 || static_cast<std::size_t>(level) > prices.size()) return -1;
    return prices[static_cast<std::size_t>(level - 1)];
}

// Fractions are dropped, so 99.9 in cash does not pay a price of 100.
int UpgradePageHandler::Cash() const { return engine::Mathf::TruncToInt(playerData->cashEntity->GetAmount()); }

// ---- Showing ----

void UpgradePageHandler::SetActivationState(bool active)
{
    // Without this test a second call with the same state would send the input event again.
    if (gameObject().activeSelf() == active) return;
    gameObject().SetActive(active);
    // An open page stops the input broadcast, a closed one restores it.
    SetInputBroadcastStatusEvent::Invoke(!active);
}

void UpgradePageHandler::OnEnable() { SetTextes(); }

void UpgradePageHandler::SetTextes()
{
    const int cash = Cash();

    const int capacityLevel = playerData->huntCapacityEntity->GetUpgradeLevel(kUpgradeSuffix);
    const int capacityPrice = PriceAt(upgradeData->capacityUpgradePrices, capacityLevel);
    if (capacityPrice < 0) {
        SetInteractable(capacityButton, false);
        SetText(capacityUpgradePriceTxt, kMaxedText);
    } else {
        const bool affordable = cash >= capacityPrice;
        // The hand points only at the first capacity levels, up to kHandLevels, and only while the
        // tutorial step is available.
        const bool pointing = capacityLevel <= kHandLevels && upgradeTutorialHelper &&
                              upgradeTutorialHelper->IsThisAvailable();
        if (pointing) {
            ShowHand();
            // The page only keeps the player while the purchase the hand asks for can be made;
            // with too little cash it could otherwise never be closed.
            if (exitButtonObject) exitButtonObject->SetActive(!affordable);
        }
        SetText(capacityUpgradePriceTxt, std::to_string(capacityPrice));
        SetText(capacityUpgradeLevelTxt, kLevelText + std::to_string(capacityLevel));
        // This only greys the button; OnCapactityUpgrade checks the price and cash again itself.
        SetInteractable(capacityButton, affordable);
    }

    const int speedLevel = playerData->speedEntity->GetUpgradeLevel(kUpgradeSuffix);
    const int speedPrice = PriceAt(upgradeData->speedUpgradePrices, speedLevel);
    if (speedPrice < 0) {
        SetInteractable(speedButton, false);
        SetText(speedUpgradePriceTxt, kMaxedText);
    } else {
        SetText(speedUpgradePriceTxt, std::to_string(speedPrice));
        SetText(speedUpgradeLevelTxt, kLevelText + std::to_string(speedLevel));
        SetInteractable(speedButton, cash >= speedPrice);
    }
}

// Places the tutorial hand at the capacity button, creating one if none is active. Without a
// prefab or a button nothing happens.
void UpgradePageHandler::ShowHand()
{
    if (!handPrefab || !capacityButton) return;
    // One hand at a time: a page refreshed while its hand still points keeps that hand.
    if (!handTutorialObject || !handTutorialObject->gameObject().activeInHierarchy())
        handTutorialObject = HandTutorial::Create(*handPrefab, transform());
    if (!handTutorialObject) return;
    // The button's RectTransform gives the position when it has one, otherwise its plain transform
    // does.
    const auto* rect = capacityButton->gameObject().GetComponent<engine::RectTransform>();
    const engine::Vector3 button = rect ? rect->position() : capacityButton->transform().position();
    handTutorialObject->SetInPosition(button + kHandOffset);
}

void UpgradePageHandler::HideHand()
{
    if (handTutorialObject) handTutorialObject->gameObject().SetActive(false);  // back to its pool
    // The pool may hand the same object out again, so a kept pointer could later move or hide
    // someone else's hand.
    handTutorialObject = nullptr;
}

// ---- Buttons ----

void UpgradePageHandler::OnCapactityUpgrade()
{
    HuntCapacityEntity& capacity = *playerData->huntCapacityEntity;
    const int level = capacity.GetUpgradeLevel(kUpgradeSuffix);
    const int cash = Cash();
    // The hand goes and the exit button returns before the price is checked, so a refused purchase
    // still leaves the page closable.
    HideHand();
    if (exitButtonObject) exitButtonObject->SetActive(true);

    // The price belongs to the level read before the purchase; SetUpgradeLevel below moves on to
    // the next entry.
    const int price = PriceAt(upgradeData->capacityUpgradePrices, level);
    if (price < 0 || cash < price) return;
    capacity.SetAmount(kCapacityAmount, kCapacitySuffix);
    // The price goes in negated, as a change to the cash and not as a new total.
    playerData->cashEntity->SetAmount(static_cast<float>(-price));
    capacity.SetUpgradeLevel(kUpgradeSuffix);

    TutorialHelper* step = upgradeTutorialHelper;
    // The completion goes out before the money event, because that event makes UpgradeHandler look
    // at the upgrade step again.
    if (step && step->onThisStepCompletedEvent) step->onThisStepCompletedEvent->Raise({step});
    OnMoneyCollectedEvent::Invoke();
    // The new level and the reduced cash are both stored by now, so the page shows the next price,
    // or the maxed text after the last one.
    SetTextes();
}

// Sells one speed step in the same way as capacity, but touches neither the hand, the exit button
// nor the tutorial step.
void UpgradePageHandler::OnSpeedUpgarde()
{
    SpeedEntity& speed = *playerData->speedEntity;
    const int level = speed.GetUpgradeLevel(kUpgradeSuffix);
    const int cash = Cash();

    const int price = PriceAt(upgradeData->speedUpgradePrices, level);
    if (price < 0 || cash < price) return;
    speed.SetAmount(kSpeedAmount, kSpeedSuffix);
    playerData->cashEntity->SetAmount(static_cast<float>(-price));
    OnMoneyCollectedEvent::Invoke();
    // This has to precede SetTextes, which reads the level to choose the price it shows.
    speed.SetUpgradeLevel(kUpgradeSuffix);
    SetTextes();
}

void UpgradePageHandler::OnCloseButton() { SetActivationState(false); }
