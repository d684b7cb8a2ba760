#include "core/data/PlayerAnimalsEntity.h"

void PlayerAnimalsEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetInt(KeyFor(suffix), static_cast<int>(current + amount));
}

bool PlayerAnimalsEntity::HasKey(std::string_view suffix) const { return Store().HasKey(KeyFor(suffix)); }
