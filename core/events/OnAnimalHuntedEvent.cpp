/*
 * Passes the caught animal's info to the listeners at once, through the channel asset of the live
 * GameEventsManager.
 */
#include "core/events/OnAnimalHuntedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnAnimalHuntedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onAnimalHuntedEvent);
}

}  // namespace

void OnAnimalHuntedEvent::Invoke(AnimalInfo* animalInfo) { Channel().Raise(animalInfo); }

void OnAnimalHuntedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

// Needs a callback equal to the registered one; without a match nothing is removed.
void OnAnimalHuntedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
