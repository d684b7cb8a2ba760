/*
 * Adds to the stored level; the sum is truncated before WriteWhole saturates it.
 */
#include "core/data/LevelEntity.h"

void LevelEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    WriteWhole(suffix, TruncatedOfSum(current, amount));
}
