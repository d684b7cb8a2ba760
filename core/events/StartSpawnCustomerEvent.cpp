/*
 * Announces a pasture by pointer on the shared channel; callers and listeners meet only through
 * GameEventsManager and need not know each other.
 */
#include "core/events/StartSpawnCustomerEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

StartSpawnCustomerEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::startSpawnCustomerEvent);
}

}  // namespace

void StartSpawnCustomerEvent::Invoke(PastureHandler* pasture) { Channel().Raise(pasture); }

void StartSpawnCustomerEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void StartSpawnCustomerEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
