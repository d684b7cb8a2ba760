#include "core/data/SpeedEntity.h"

#include "core/events/OnSpeedChangedEvent.h"
#include "core/game/GameManager.h"

void SpeedEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetFloat(KeyFor(suffix), current + amount);
    OnSpeedChangedEvent::Invoke(false, 0.0f);
}

int SpeedEntity::GetUpgradeLevel(std::string_view suffix)
{
    upgradeSuffix = suffix;
    return SpeedUpgradeLevel();
}

void SpeedEntity::SetUpgradeLevel(std::string_view suffix)
{
    upgradeSuffix = suffix;
    SetSpeedUpgradeLevel(SpeedUpgradeLevel() + 1);
}

int SpeedEntity::SpeedUpgradeLevel() const
{
    return Store().GetInt(GameManager::GetSaveKey(upgradeKey + upgradeSuffix), 1);
}

void SpeedEntity::SetSpeedUpgradeLevel(int level)
{
    Store().SetInt(GameManager::GetSaveKey(upgradeKey + upgradeSuffix), level);
}
