#pragma once
// What the capacity and speed entities share besides their amount: an upgrade level stored under
// GetSaveKey(upgradeKey + upgradeSuffix), 1 until the first purchase.
#include <climits>
#include <string>
#include <string_view>

#include "core/data/SavableEntity.h"
#include "core/game/GameManager.h"

template <class T>
class UpgradableEntity : public SavableEntity<T> {
public:
    std::string upgradeKey;
    std::string upgradeSuffix;  // the last suffix given to the upgrade-level operations

    int GetUpgradeLevel(std::string_view suffix)
    {
        upgradeSuffix = suffix;
        return StoredUpgradeLevel();
    }
    void SetUpgradeLevel(std::string_view suffix)
    {
        upgradeSuffix = suffix;
        const int level = StoredUpgradeLevel();
        WriteUpgradeLevel(level < INT_MAX ? level + 1 : level);
    }

protected:
    // The read and write of the upgrade-level key with the current upgradeSuffix.
    int StoredUpgradeLevel() const { return this->Store().GetInt(UpgradeLevelKey(), 1); }
    void WriteUpgradeLevel(int level) { this->Store().SetInt(UpgradeLevelKey(), level); }

private:
    std::string UpgradeLevelKey() const { return GameManager::GetSaveKey(upgradeKey + upgradeSuffix); }
};
