#pragma once
#include "core/data/SavableEntity.h"

// Animals of each kind in the backpack; the suffix is the kind's animalName.
class PlayerAnimalsEntity : public SavableEntity<int> {
public:
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }
    bool HasKey(std::string_view suffix = {}) const;
};
