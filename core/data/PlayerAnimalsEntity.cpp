/*
 * Adds to a kind's stored count; a negative amount takes animals away.
 */
#include "core/data/PlayerAnimalsEntity.h"

void PlayerAnimalsEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    WriteWhole(suffix, TruncatedOfSum(current, amount));
}

// Tells a stored zero from a missing entry, for which GetAmount returns the default.
bool PlayerAnimalsEntity::HasKey(std::string_view suffix) const { return Store().HasKey(KeyFor(suffix)); }
