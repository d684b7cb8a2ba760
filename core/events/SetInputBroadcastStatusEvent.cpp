/*
 * Sends an on/off flag through the shared channel. The flag is an absolute state rather than a
 * toggle, so sending true twice still asks for on.
 */
#include "core/events/SetInputBroadcastStatusEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

SetInputBroadcastStatusEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::setInputBroadcastStatusEvent);
}

}  // namespace

void SetInputBroadcastStatusEvent::Invoke(bool status) { Channel().Raise(status); }

void SetInputBroadcastStatusEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SetInputBroadcastStatusEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
