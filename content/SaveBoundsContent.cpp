#include "content/SaveBoundsContent.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <iostream>
#include <string>

#include "animals/AnimalInfo.h"
#include "content/RanchContent.h"
#include "content/TutorialContent.h"
#include "content/UnlockContent.h"
#include "content/UpgradeContent.h"
#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "core/game/GameManager.h"
#include "engine/app/Application.h"
#include "engine/math/Saturate.h"
#include "engine/store/KeyValueStore.h"
#include "progression/unlock/RanchStats.h"
#include "progression/upgrade/UpgradePageHandler.h"

namespace {

// The suffixes the game reads the capacity, the speed and both upgrade levels with.
const std::string kCapacitySuffix = "Player";
const std::string kSpeedSuffix = "Player_MoveSpeed";
const std::string kUpgradeSuffix = "Player";

int Count(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

// The whole amount an integer entity starts from, and the most it can store.
int StartOf(const Finances& entity) { return engine::SaturatingInt(entity.defaulValue); }

template <class Entity>
int LimitOf(const Entity& entity)
{
    return std::clamp(entity.maxAmount, 0, Entity::kExactWholeLimit);
}

// Whole amounts reached by adding `step` once per purchase to `start`, within the entity's limit.
int AfterPurchases(int start, int step, std::size_t purchases, int limit)
{
    const std::int64_t reached = std::int64_t{start} + std::int64_t{step} * static_cast<std::int64_t>(purchases);
    return static_cast<int>(std::min<std::int64_t>(reached, limit));
}

void AddPlayerBounds(SaveBounds& bounds, const RanchContent& content, const UpgradeTuning& upgrades,
                     const engine::KeyValueStore& store)
{
    const PlayerData& player = *content.playerData;

    const CashEntity& cash = *player.cashEntity;
    bounds.AddInt(GameManager::GetSaveKey(cash.saveKey), 0, LimitOf(cash));

    // Each pasture's unlock raises the level by one.
    const LevelEntity& level = *player.levelEntity;
    bounds.AddInt(GameManager::GetSaveKey(level.saveKey), StartOf(level),
                  AfterPurchases(StartOf(level), 1, content.pastures.datas.size(), LimitOf(level)));

    // Each capacity purchase adds kCapacityAmount animals; a purchase per price.
    const HuntCapacityEntity& capacity = *player.huntCapacityEntity;
    const int capacityStep = engine::SaturatingInt(UpgradePageHandler::kCapacityAmount);
    const int mostCapacity = AfterPurchases(StartOf(capacity), capacityStep, upgrades.capacityUpgradePrices.size(),
                                            LimitOf(capacity));
    const std::string capacityKey = GameManager::GetSaveKey(capacity.saveKey + kCapacitySuffix);
    bounds.AddInt(capacityKey, StartOf(capacity), mostCapacity);
    const int savedCapacity = std::clamp(store.GetInt(capacityKey, StartOf(capacity)), StartOf(capacity),
                                         std::max(mostCapacity, StartOf(capacity)));
    bounds.AddInt(GameManager::GetSaveKey(capacity.upgradeKey + kUpgradeSuffix), 1,
                  AfterPurchases(1, 1, upgrades.capacityUpgradePrices.size(), INT_MAX));

    // The speed grows by kSpeedAmount per purchase, added in float as the purchase does.
    const SpeedEntity& speed = *player.speedEntity;
    float fastest = speed.defaulValue;
    for (std::size_t i = 0; i < upgrades.speedUpgradePrices.size(); ++i) fastest = fastest + UpgradePageHandler::kSpeedAmount;
    bounds.AddFloat(GameManager::GetSaveKey(speed.saveKey + kSpeedSuffix), speed.defaulValue, fastest);
    bounds.AddInt(GameManager::GetSaveKey(speed.upgradeKey + kUpgradeSuffix), 1,
                  AfterPurchases(1, 1, upgrades.speedUpgradePrices.size(), INT_MAX));

    // The backpack never holds more animals of a kind than its capacity.
    const PlayerAnimalsEntity& animals = *player.animlasEntity;
    for (const auto& [kind, info] : content.animals.infos)
        if (info) bounds.AddInt(GameManager::GetSaveKey(animals.saveKey + info->animalName), 0, savedCapacity);
}

void AddRanchBounds(SaveBounds& bounds, const RanchContent& content, const UnlockTuning& unlocks,
                    const TutorialTuning& tutorial)
{
    // A pasture holds at most its capacity.
    for (std::size_t i = 0; i < content.pastures.tunings.size(); ++i) {
        const PastureTuning& pasture = content.pastures.tunings[i];
        bounds.AddInt(GameManager::GetSaveKey(pasture.pastureKey + std::to_string(i)), 0,
                      std::max(pasture.pastureCapacity, 0));
    }
    // A pad takes at most its price.
    for (const UnlockPadTuning& pad : unlocks.pasturePads)
        bounds.AddInt(GameManager::GetSaveKey(pad.saveKey), 0, std::max(pad.unlockPrice, 0));
    bounds.AddInt(GameManager::GetSaveKey(unlocks.worldExitPad.saveKey), 0, std::max(unlocks.worldExitPad.unlockPrice, 0));

    // The step index runs from the first step to one past the last (the tutorial is over).
    bounds.AddInt(GameManager::GetSaveKey(std::string(tutorial.tutorialKey) + "Step"), 0,
                  Count(content.tutorial.all.size()));

    // The end page's figures only grow; play time is in seconds.
    bounds.AddInt(GameManager::GetSaveKey(RanchStats::kCaughtKey), 0, INT_MAX);
    bounds.AddInt(GameManager::GetSaveKey(RanchStats::kSoldKey), 0, INT_MAX);
    bounds.AddInt(GameManager::GetSaveKey(RanchStats::kCashEarnedKey), 0, INT_MAX);
    bounds.AddFloat(GameManager::GetSaveKey(RanchStats::kPlayTimeKey), 0.0f, FLT_MAX);
}

}  // namespace

SaveBounds RanchSaveBounds(const RanchContent& content, const engine::KeyValueStore& store)
{
    SaveBounds bounds;
    if (content.playerData) AddPlayerBounds(bounds, content, DefaultUpgradeTuning(), store);
    AddRanchBounds(bounds, content, DefaultUnlockTuning(), DefaultTutorialTuning());
    return bounds;
}

void ClampSavedValues(engine::Application& app, const RanchContent& content)
{
    RanchSaveBounds(content, app.store()).Clamp(app.store(), std::cerr);
}
