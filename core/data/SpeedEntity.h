#pragma once
#include "core/data/UpgradableEntity.h"

// Walking speed (float, suffix "Player_MoveSpeed") and its upgrade level (suffix "Player").
class SpeedEntity : public UpgradableEntity<float> {
public:
    // Adds as a float, then tells the movement the speed changed (not a permanent boost).
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }

    int SpeedUpgradeLevel() const { return StoredUpgradeLevel(); }
    void SetSpeedUpgradeLevel(int level) { WriteUpgradeLevel(level); }
};
