#pragma once
#include <string>

#include "core/data/SavableEntity.h"

// Walking-speed bonus (float, suffix "Player_MoveSpeed") and its upgrade level (suffix "Player").
class SpeedEntity : public SavableEntity<float> {
public:
    std::string upgradeKey;
    std::string upgradeSuffix;  // the last suffix given to the upgrade-level operations

    // Adds as a float, then tells the movement the speed changed (not a permanent boost).
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }

    int GetUpgradeLevel(std::string_view suffix);
    void SetUpgradeLevel(std::string_view suffix);

    // Read and write of the upgrade-level key with the current upgradeSuffix.
    int SpeedUpgradeLevel() const;
    void SetSpeedUpgradeLevel(int level);
};
