/*
 * Carries an AnimalInfo pointer from the raiser to the listeners over one shared channel; only the
 * pointer is passed on, with no check for null.
 */
#include "core/events/OpenLevelUpPageEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OpenLevelUpPageEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::openLevelUpPageEvent);
}

}  // namespace

void OpenLevelUpPageEvent::Invoke(AnimalInfo* animalInfo) { Channel().Raise(animalInfo); }

void OpenLevelUpPageEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OpenLevelUpPageEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
