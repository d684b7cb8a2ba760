/*
 * Sends the carried-animal count through the live manager's onHuntAnimalEvent field.
 */
#include "core/events/OnHuntAnimalEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnHuntAnimalEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onHuntAnimalEvent);
}

}  // namespace

// The special value -1 is not handled here; it reaches the listeners like any other amount.
void OnHuntAnimalEvent::Invoke(int amount) { Channel().Raise(amount); }

void OnHuntAnimalEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnHuntAnimalEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
