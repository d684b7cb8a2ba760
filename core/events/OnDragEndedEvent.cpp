/*
 * Static access to the release channel, found through the manager's onDragEnded field.
 */
#include "core/events/OnDragEndedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnDragEndedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onDragEnded);
}

}  // namespace

// Does nothing when no listener is registered, though a manager must still be alive.
void OnDragEndedEvent::Invoke() { Channel().Raise(); }

void OnDragEndedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnDragEndedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
