/*
 * Static access to the press channel, found through the manager's onDragStarted field.
 */
#include "core/events/OnDragStartedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnDragStartedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onDragStarted);
}

}  // namespace

void OnDragStartedEvent::Invoke() { Channel().Raise(); }

// Listeners run in the order they were added here; each registration needs its own UnRegister.
void OnDragStartedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnDragStartedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
