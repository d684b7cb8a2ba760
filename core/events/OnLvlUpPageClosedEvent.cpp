/*
 * Connects the static calls for the closed level-up page to the single channel owned by
 * GameEventsManager, so raisers and listeners need no event object.
 */
#include "core/events/OnLvlUpPageClosedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnLvlUpPageClosedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onLvlUpPageClosedEvent);
}

}  // namespace

void OnLvlUpPageClosedEvent::Invoke() { Channel().Raise(); }

void OnLvlUpPageClosedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnLvlUpPageClosedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
