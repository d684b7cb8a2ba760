#include "core/data/HuntCapacityEntity.h"

#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"
#include "core/game/GameManager.h"

void HuntCapacityEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetInt(KeyFor(suffix), static_cast<int>(current) + static_cast<int>(amount));
    OnHuntAnimalEvent::Invoke(-1);
    OnHunterCapacityChangedEvent::Invoke();
}

int HuntCapacityEntity::GetUpgradeLevel(std::string_view suffix)
{
    upgradeSuffix = suffix;
    return CapacityUpgradeLevel();
}

void HuntCapacityEntity::SetUpgradeLevel(std::string_view suffix)
{
    upgradeSuffix = suffix;
    SetCapacityUpgradeLevel(CapacityUpgradeLevel() + 1);
}

int HuntCapacityEntity::CapacityUpgradeLevel() const
{
    return Store().GetInt(GameManager::GetSaveKey(upgradeKey + upgradeSuffix), 1);
}

void HuntCapacityEntity::SetCapacityUpgradeLevel(int level)
{
    Store().SetInt(GameManager::GetSaveKey(upgradeKey + upgradeSuffix), level);
}
