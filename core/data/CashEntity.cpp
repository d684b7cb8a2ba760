#include "core/data/CashEntity.h"

void CashEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetInt(KeyFor(suffix), static_cast<int>(current) + static_cast<int>(amount));
}
