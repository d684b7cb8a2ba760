/*
 * Turns a table of save keys and starting values into the player's data asset. CreatePlayerData
 * passes each entry through one template, which creates a named entity in the registry, then links
 * the result into PlayerData. The links are plain pointers, so the entities must live as long as
 * the asset that holds them.
 */
#include "content/PlayerDataContent.h"

#include "core/data/CashEntity.h"
#include "core/data/HuntCapacityEntity.h"
#include "core/data/LevelEntity.h"
#include "core/data/PlayerAnimalsEntity.h"
#include "core/data/PlayerData.h"
#include "core/data/SpeedEntity.h"
#include "engine/assets/Assets.h"

const PlayerDataTuning& DefaultPlayerDataTuning()
{
    // Built on the first call and kept until exit, so callers may hold the reference. Entries
    // without maxAmount get 1 << 24 = 16777216; the cash cap of 9999999 lies below that, so whole
    // amounts stay exact as floats.
    static const PlayerDataTuning tuning{
        .cash = {.saveKey = "Cash", .defaulValue = 10.0f, .maxAmount = 9999999},  // starts enough for the first pad
        .level = {.saveKey = "Level", .defaulValue = 0.0f},  // the first pasture brings level 1
        .animals = {.saveKey = "Animals_", .defaulValue = 0.0f},
        .capacity = {.saveKey = "HuntCapacity", .defaulValue = 10.0f, .upgradeKey = "HuntCapacityUpgrade"},
        .speed = {.saveKey = "Speed", .defaulValue = 6.0f, .upgradeKey = "SpeedUpgrade"},  // metres a second on foot
    };
    return tuning;
}

namespace {
// T needs these three fields. upgradeKey is not copied here, so callers set it on the entities
// that have upgrades.
template <class T>
T& MakeEntity(engine::Assets& assets, const char* name, const EntityTuning& tuning)
{
    T& entity = assets.Create<T>(name);
    entity.saveKey = tuning.saveKey;
    entity.defaulValue = tuning.defaulValue;
    entity.maxAmount = tuning.maxAmount;
    return entity;
}
}  // namespace

PlayerData& CreatePlayerData(engine::Assets& assets, const PlayerDataTuning& tuning)
{
    PlayerData& data = assets.Create<PlayerData>("PlayerData");
    data.cashEntity = &MakeEntity<CashEntity>(assets, "CashEntity", tuning.cash);
    data.levelEntity = &MakeEntity<LevelEntity>(assets, "LevelEntity", tuning.level);
    data.animlasEntity = &MakeEntity<PlayerAnimalsEntity>(assets, "PlayerAnimalsEntity", tuning.animals);
    auto& capacity = MakeEntity<HuntCapacityEntity>(assets, "HuntCapacityEntity", tuning.capacity);
    capacity.upgradeKey = tuning.capacity.upgradeKey;
    data.huntCapacityEntity = &capacity;
    auto& speed = MakeEntity<SpeedEntity>(assets, "SpeedEntity", tuning.speed);
    speed.upgradeKey = tuning.speed.upgradeKey;
    data.speedEntity = &speed;
    return data;
}
