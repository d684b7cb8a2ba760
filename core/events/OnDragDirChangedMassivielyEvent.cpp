/*
 * Static access to the sharp-turn channel of the live GameEventsManager; Invoke returns after the
 * listeners have run.
 */
#include "core/events/OnDragDirChangedMassivielyEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnDragDirChangedMassivielyEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onDragDirChangedMassivielyEvent);
}

}  // namespace

void OnDragDirChangedMassivielyEvent::Invoke() { Channel().Raise(); }

void OnDragDirChangedMassivielyEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnDragDirChangedMassivielyEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }

// Asks the channel without raising it, so isActive stays unchanged; true while at least one
// callback is registered.
bool OnDragDirChangedMassivielyEvent::HasListiner() { return Channel().hasListener(); }
