/*
 * Raises a carried-animal change on the shared channel. The number is a difference, not a total:
 * -3 means three fewer of that kind.
 */
#include "core/events/SetHuntedAnimalSave.h"

#include "core/events/GameEventsManager.h"

namespace {

SetHuntedAnimalSave& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::setHuntedAnimalSave);
}

}  // namespace

void SetHuntedAnimalSave::Invoke(HuntedAnimalChange change) { Channel().Raise(change); }

void SetHuntedAnimalSave::Register(const Callback& f) { Channel().RegisterListener(f); }

void SetHuntedAnimalSave::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
