#pragma once
#include "core/data/SavableEntity.h"

// The player's level. Adding truncates the sum: 5 + 2.7 stores 7, 5 - 0.5 stores 4.
class LevelEntity : public SavableEntity<int> {
public:
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }
};
