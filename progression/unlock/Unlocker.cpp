#include "progression/unlock/Unlocker.h"

#include <algorithm>

#include "core/data/CashEntity.h"
#include "core/data/PlayerData.h"
#include "core/events/OnMoneyCollectedEvent.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "player/movement/CharacterColliderHndler.h"
#include "player/movement/CharacterMovment.h"
#include "progression/unlock/PasturePriceSign.h"
#include "progression/unlock/PasturePriceSignHandler.h"
#include "ranch/money/CashArea.h"
#include "ranch/money/Money.h"
#include "ranch/money/MoneyStackData.h"
#include "engine/math/Saturate.h"

// ---- Saved state ----

int Unlocker::PaidPrice() const { return app().store().GetInt(GameManager::GetSaveKey(saveKey), 0); }

void Unlocker::SetPaidPrice(int value) { Save(saveKey, value); }

void Unlocker::Save(const std::string& /*key*/, int value) { app().store().SetInt(GameManager::GetSaveKey(saveKey), value); }

int Unlocker::LoadSave(const std::string& /*key*/, int defaultValue)
{
    return app().store().GetInt(GameManager::GetSaveKey(saveKey), defaultValue);
}

int Unlocker::CashAmount() const { return engine::SaturatingInt(playerData->cashEntity->GetAmount("")); }

bool Unlocker::canPlayerPayThePrice() const { return playerData->cashEntity->GetAmount("") > 0.0f; }

// ---- Lifecycle ----

void Unlocker::Start()
{
    if (PaidPrice() == unlockPrice) {
        // Bought in an earlier game. Its list ran then, unless the game was closed in the quarter
        // second between the last throw and the unlock: the money is gone, so it runs now.
        if (IsUnlockListDone()) {
            hasUnlocked_ = true;
            gameObject().SetActive(false);
        } else {
            OnPriceCompletlyPaid();
        }
    } else if (PasturePriceSignHandler* signs = PasturePriceSignHandler::Instance(); signs && priceTagTr) {
        priceSign = signs->SpawnPsaturePrice(*priceTagTr, unlockPrice - PaidPrice());
    }
    cashValue = engine::Mathf::TruncToInt(moneyStackData->payingMoneyValueRange.x);
}

// ---- The player on the pad ----

void Unlocker::RestartTimers(float now)
{
    stayCashPayTimer.emplace(now, time);
    stayTimer.emplace(now, kStayTime);
}

void Unlocker::OnTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    if (canPlayerPayThePrice()) {
        RestartTimers(app().time().time());
        const auto* character = other.gameObject().GetComponent<CharacterColliderHndler>();
        characterMovment = character ? character->CharacterController : nullptr;
    }
    if (cashArea) cashArea->OnEnteredCashArea();
}

void Unlocker::OnTriggerStay(engine::Collider& other)
{
    if (PaidPrice() >= unlockPrice) {
        if (priceSign && priceSign->onDutyFinished) {
            // Once: the sign goes back to its pool and may soon hang over another pad.
            const std::function<void()> dutyFinished = std::move(priceSign->onDutyFinished);
            priceSign->onDutyFinished = nullptr;
            priceSign = nullptr;
            dutyFinished();
        }
        if (!isCompletionScheduled_) {
            isCompletionScheduled_ = true;
            StartRoutine(engine::AfterWait(engine::Wait::Seconds(kUnlockDelay), [this] { OnPriceCompletlyPaid(); }));
        }
        return;
    }
    if (!other.gameObject().CompareTag(kPlayerTag) || !canPlayerPayThePrice()) return;

    const float now = app().time().time();
    // A player must stand still to pay: moving starts the countdown and the standing time over.
    if (!characterMovment || characterMovment->IsMoving()) {
        RestartTimers(now);
        return;
    }
    if (stayTimer) stayTimer->UpdateTimer(now);
    if (stayCashPayTimer && stayCashPayTimer->UpdateTimer(now).IsTimerElapseCompleted()) CreateMoney();
}

void Unlocker::OnTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    stayCashPayTimer.reset();
    characterMovment = nullptr;
    cashValue = engine::Mathf::TruncToInt(moneyStackData->payingMoneyValueRange.x);
    if (cashArea) cashArea->OnExitCashArea();
}

// ---- Paying ----

void Unlocker::CreateMoney()
{
    // The note flies with the value the player threw; the pad books what it may take.
    if (moneyStackData->moneyPrefab && characterMovment) {
        if (Money* note = Money::Create(*moneyStackData->moneyPrefab, *moneyStackData)) {
            note->SetAnimationValues(characterMovment->transform().position(), transform().position(), transform(),
                                     cashValue, [note] { note->OnCashDone(); }, nullptr);
        }
    }

    cashValue = std::clamp(cashValue, 0, std::max(CashAmount(), 0));
    const int paid = std::min(cashValue, unlockPrice - PaidPrice());

    // The throws grow with the standing time, which stops counting once it has run its span.
    const engine::Vector2 range = moneyStackData->payingMoneyValueRange;
    const float standing = stayTimer ? stayTimer->PassedTime() : 0.0f;
    const float blend = moneyStackData->payingCashValueCurve.Evaluate(standing);
    cashValue = engine::Mathf::RoundToInt(engine::Mathf::Lerp(range.x, range.y, blend));

    SetPaidPrice(PaidPrice() + paid);
    if (priceSign) priceSign->UpdatePrice(unlockPrice - PaidPrice());
    playerData->cashEntity->SetAmount(static_cast<float>(-paid), "");
    stayCashPayTimer.emplace(app().time().time(), time);
    OnMoneyCollectedEvent::Invoke();
}

void Unlocker::OnPriceCompletlyPaid()
{
    if (!hasUnlocked_) {
        hasUnlocked_ = true;
        app().store().SetInt(GameManager::GetSaveKey(saveKey + kUnlockDoneSuffix), 1);  // in the same frame's writes
        const std::vector<std::function<void()>> unlock = onUnlockEvent;  // a call may change the list
        for (const std::function<void()>& call : unlock)
            if (call) call();
    }
    gameObject().SetActive(false);
}

bool Unlocker::IsUnlockListDone() const
{
    return app().store().GetInt(GameManager::GetSaveKey(saveKey + kUnlockDoneSuffix), 0) == 1;
}

void Unlocker::OnDisable()
{
    // Hiding drops a completion still waiting; a pad shown again schedules its own.
    isCompletionScheduled_ = false;
}
