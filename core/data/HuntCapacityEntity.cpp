#include "core/data/HuntCapacityEntity.h"

#include "core/events/OnHuntAnimalEvent.h"
#include "core/events/OnHunterCapacityChangedEvent.h"

void HuntCapacityEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetInt(KeyFor(suffix), static_cast<int>(current) + static_cast<int>(amount));
    OnHuntAnimalEvent::Invoke(-1);
    OnHunterCapacityChangedEvent::Invoke();
}
