/*
 * Packs a speed change into one value and raises it on the channel that listeners registered with.
 */
#include "core/events/OnSpeedChangedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnSpeedChangedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onSpeedChangedEvent);
}

}  // namespace

void OnSpeedChangedEvent::Invoke(bool isChangePermenant, float tmpAmount)
{
    // The braces fill SpeedChange in field order: Invoke(false, 2) sends isChangePermenant false
    // and tmpAmount 2.
    Channel().Raise({isChangePermenant, tmpAmount});
}

void OnSpeedChangedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnSpeedChangedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }

void OnSpeedChangedEvent::ClearListiner() { Channel().Clear(); }
