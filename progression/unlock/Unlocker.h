#pragma once
// A pay pad on the ground. While the player stands still on it, it takes cash in throws, each a
// banknote flying from the player onto the pad, the throws growing the longer the player stands.
// The amount paid so far is saved, so a price can be paid over several visits; a price sign over
// the pad shows what is left. Paid in full, the pad runs its unlock list a quarter second later
// and hides; a pad restored as paid hides at once and never runs its list again.
//
// Set-up: a trigger collider on the same object; moneyStackData (payingMoneyValueRange,
// payingCashValueCurve, moneyPrefab); playerData; cashArea (the pad's floor clips, optional);
// saveKey, unlockPrice, time; priceTagTr (the node the sign hangs over); onUnlockEvent.
// A PasturePriceSignHandler must be alive before the pad's first frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ISavable.h"
#include "core/tools/Timer.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}  // namespace engine

class CashArea;
class CharacterMovment;
class MoneyStackData;
class PasturePriceSign;
class PlayerData;

class Unlocker : public engine::Component, public engine::ITriggerListener, public ISavable<int> {
public:
    static constexpr float kStayTime = 3.0f;             // standing time over which the throws grow
    static constexpr float kUnlockDelay = 0.25f;         // from the last throw to the unlock
    // Saved beside the paid amount once the unlock list has run, so a game closed between the
    // last throw and the unlock still unlocks on its next start.
    static constexpr const char* kUnlockDoneSuffix = "Done";
    static constexpr const char* kPlayerTag = "Player";

    // Designer references and values.
    MoneyStackData* moneyStackData = nullptr;
    PlayerData* playerData = nullptr;
    CashArea* cashArea = nullptr;
    std::string saveKey;
    int unlockPrice = 0;
    float time = 0.1f;  // seconds between two throws while the player stands still
    engine::Transform* priceTagTr = nullptr;

    // Run-time state.
    int cashValue = 0;                        // the next throw's value
    std::optional<Timer> stayCashPayTimer;    // countdown to the next throw
    std::optional<Timer> stayTimer;           // how long the player has stood still
    CharacterMovment* characterMovment = nullptr;  // the player on the pad; null when none
    std::vector<std::function<void()>> onUnlockEvent;
    PasturePriceSign* priceSign = nullptr;

    // The saved paid amount.
    int PaidPrice() const;
    void SetPaidPrice(int value);
    // The pad still waits for money. Setting it is not supported.
    bool IsThisAvailable() const override { return PaidPrice() != unlockPrice; }
    void SetIsThisAvailable(bool) override {}
    // Both go to the store under the save prefix + saveKey; the key argument is not used.
    void Save(const std::string& key, int value) override;
    int LoadSave(const std::string& key, int defaultValue) override;
    bool canPlayerPayThePrice() const;

    // One throw.
    void CreateMoney();
    void OnPriceCompletlyPaid();
    bool IsUnlockListDone() const;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void RestartTimers(float now);
    int CashAmount() const;

    bool isCompletionScheduled_ = false;
    bool hasUnlocked_ = false;  // the list has run (a pad shown again must not run it twice)
};
