#include "core/data/LevelEntity.h"

void LevelEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetInt(KeyFor(suffix), static_cast<int>(current + amount));
}
