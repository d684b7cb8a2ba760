/*
 * Adds to the stored speed, writing it before the event so that listeners reading it back get the
 * new value.
 */
#include "core/data/SpeedEntity.h"

#include "core/events/OnSpeedChangedEvent.h"

void SpeedEntity::SetAmount(float amount, std::string_view suffix)
{
    const float current = GetAmount(suffix);
    Store().SetFloat(KeyFor(suffix), current + amount);
    OnSpeedChangedEvent::Invoke(false, 0.0f);
}
