/*
 * Forwards the static calls of the level-change signal to one channel, which Channel() asks
 * GameEventsManager for on every call; no reference is cached here.
 */
#include "core/events/OnLevelChangedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnLevelChangedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onLevelChangedEvent);
}

}  // namespace

void OnLevelChangedEvent::Invoke() { Channel().Raise(); }

void OnLevelChangedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnLevelChangedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
