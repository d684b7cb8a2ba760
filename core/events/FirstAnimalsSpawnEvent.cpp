/*
 * Reaches the shared channel through the live GameEventsManager, so one must be awake before any
 * of these calls.
 */
#include "core/events/FirstAnimalsSpawnEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

FirstAnimalsSpawnEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::firstAnimalsSpawnEvent);
}

}  // namespace

void FirstAnimalsSpawnEvent::Invoke() { Channel().Raise(); }

// Does not check for duplicates: a callback registered twice runs twice per raise.
void FirstAnimalsSpawnEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void FirstAnimalsSpawnEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
