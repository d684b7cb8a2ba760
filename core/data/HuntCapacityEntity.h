#pragma once
#include "core/data/UpgradableEntity.h"

// Backpack capacity (suffix "Player") and its upgrade level (upgradeKey + upgradeSuffix, default 1).
class HuntCapacityEntity : public UpgradableEntity<int> {
public:
    // Adds like cash, then tells the capacity display to redraw (-1 keeps its count) and the hunter.
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }

    int CapacityUpgradeLevel() const { return StoredUpgradeLevel(); }
    void SetCapacityUpgradeLevel(int level) { WriteUpgradeLevel(level); }
};
