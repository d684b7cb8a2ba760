/*
 * Writes the new total before invoking the two events, so a listener that reads it back sees the
 * change.
 */
#include "core/data/HuntCapacityEntity.h"

#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"

void HuntCapacityEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    WriteWhole(suffix, TruncatedSum(current, amount));
    OnHuntAnimalEvent::Invoke(-1);
    OnHunterCapacityChangedEvent::Invoke();
}
