/*
 * Announces capacity changes through the live manager's channel; with no payload, listeners must
 * read the new capacity themselves.
 */
#include "core/events/OnHunterCapacityChangedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnHunterCapacityChangedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onHunterCapacityChangedEvent);
}

}  // namespace

void OnHunterCapacityChangedEvent::Invoke() { Channel().Raise(); }

void OnHunterCapacityChangedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnHunterCapacityChangedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }

// Drops every listener at once, including those that other components registered, and resets
// isActive.
void OnHunterCapacityChangedEvent::ClearListiner() { Channel().Clear(); }
