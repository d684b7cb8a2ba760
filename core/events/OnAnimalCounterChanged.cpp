/*
 * Sends counter changes through the live manager's onAnimalCought field, whose name differs from
 * this type's.
 */
#include "core/events/OnAnimalCounterChanged.h"

#include "core/events/GameEventsManager.h"

namespace {

OnAnimalCounterChanged& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onAnimalCought);
}

}  // namespace

void OnAnimalCounterChanged::Invoke(AnimalInfo* animalInfo, std::int32_t count)
{
    // Packs both values into one AnimalCountChange; count is passed on as a difference, and
    // nothing is summed here.
    Channel().Raise({animalInfo, count});
}

void OnAnimalCounterChanged::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnAnimalCounterChanged::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
