#pragma once
#include "core/data/SavableEntity.h"

// The player's money. Adding truncates both the stored value and the amount: 5 + 2.7 stores 7.
class CashEntity : public SavableEntity<int> {
public:
    void SetAmount(float amount, std::string_view suffix = {}) override;
    float GetAmount(std::string_view suffix = {}) override { return ReadStored(suffix); }
};
