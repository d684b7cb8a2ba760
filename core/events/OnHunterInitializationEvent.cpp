/*
 * Asks for the Hunter through the live manager's channel: unlike the plain notifications, Invoke
 * returns a value to its caller.
 */
#include "core/events/OnHunterInitializationEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnHunterInitializationEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onHunterInitializationEvent);
}

}  // namespace

Hunter* OnHunterInitializationEvent::Invoke() { return Channel().Raise(); }

void OnHunterInitializationEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnHunterInitializationEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }

// Clears the shared asset itself, so the effect reaches everyone who uses this channel.
void OnHunterInitializationEvent::ClearListiner() { Channel().Clear(); }
