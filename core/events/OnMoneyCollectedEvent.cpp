/*
 * Passes the payload-free cash signal through one channel in GameEventsManager; a listener learns
 * that the amount changed and must read the new value elsewhere.
 */
#include "core/events/OnMoneyCollectedEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

OnMoneyCollectedEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::onMoneyCollectedEvent);
}

}  // namespace

void OnMoneyCollectedEvent::Invoke() { Channel().Raise(); }

void OnMoneyCollectedEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void OnMoneyCollectedEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
