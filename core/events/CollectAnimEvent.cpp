/*
 * Forwards the static calls to the one channel asset held by the live GameEventsManager, looked up
 * anew on each call.
 */
#include "core/events/CollectAnimEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

CollectAnimEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::collectAnimEvent);
}

}  // namespace

// Both values travel in one CashCollection, since a channel carries a single payload.
void CollectAnimEvent::Invoke(engine::Vector3 pos, int cashValue) { Channel().Raise({pos, cashValue}); }

void CollectAnimEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void CollectAnimEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
