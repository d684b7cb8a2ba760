/*
 * Relays the start signal through GameEventsManager's channel. GameManager raises it one frame
 * after its Start, so listeners must be registered by then to hear it.
 */
#include "core/events/OnStartOfTheGameEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnStartOfTheGameEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onStartOfTheGameEvent);
}

}  // namespace

void OnStartOfTheGameEvent::Invoke() { Channel().Raise(); }

void OnStartOfTheGameEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnStartOfTheGameEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }

void OnStartOfTheGameEvent::ClearListiner() { Channel().Clear(); }
