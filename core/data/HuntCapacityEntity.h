#pragma once
#include <string>

#include "core/data/SavableEntity.h"

// Backpack capacity (suffix "Player") and its upgrade level (upgradeKey + upgradeSuffix, default 1).
class HuntCapacityEntity : public SavableEntity<int> {
public:
    std::string upgradeKey;
    std::string upgradeSuffix;  // the last suffix given to the upgrade-level operations

    // Adds like cash, then tells the capacity display to redraw (-1 keeps its count) and the hunter.
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }

    int GetUpgradeLevel(std::string_view suffix);
    void SetUpgradeLevel(std::string_view suffix);

    // Read and write of the upgrade-level key with the current upgradeSuffix.
    int CapacityUpgradeLevel() const;
    void SetCapacityUpgradeLevel(int level);
};
