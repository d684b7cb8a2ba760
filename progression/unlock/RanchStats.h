#pragma once
// The player's totals for the end page, kept in the store: animals caught, animals sold, cash
// earned at the cashier and time played (real seconds, saved about once a second and when the
// scene closes, so a restart loses at most the last second).
//
// Set-up: one in the ranch scene, after the cashier (it hears of each booking through the
// cashier's onPaymentsBooked).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ranch/cashier/CashStackHandler.h"

class AnimalInfo;

class RanchStats : public engine::Component {
public:
    static constexpr const char* kCaughtKey = "Stats_AnimalsCaught";
    static constexpr const char* kSoldKey = "Stats_AnimalsSold";
    static constexpr const char* kCashEarnedKey = "Stats_CashEarned";
    static constexpr const char* kPlayTimeKey = "Stats_PlayTime";
    static constexpr float kPlayTimeSaveInterval = 1.0f;  // seconds

    static RanchStats* Instance() { return instance_.Get(); }

    int AnimalsCaught() const;
    int AnimalsSold() const;
    int CashEarned() const;
    float PlayTime() const;  // seconds, including the part not saved yet

    void OnAnimalHunted(AnimalInfo* animalInfo);
    // The payments the cashier is booking into the player's cash.
    void OnPaymentsBooked(const std::vector<CashStackHandler::CashStackHelper>& payments);
    void SavePlayTime();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int GetInt(const char* key) const;
    void AddInt(const char* key, int amount);

    static engine::WeakRef<RanchStats> instance_;
    bool registered_ = false;
    float unsavedPlayTime_ = 0.0f;
    float lastUnscaledTime_ = 0.0f;
};
