/*
 * Reads the stored cash, adds the amount and writes back a whole number.
 */
#include "core/data/CashEntity.h"

void CashEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    WriteWhole(suffix, TruncatedSum(current, amount));
}
