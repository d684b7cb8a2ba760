/*
 * Hands a SplashData pointer to the listeners of the shared splash channel.
 */
#include "core/events/SendSplashEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

// The unnamed namespace keeps this Channel() from clashing with its namesakes in other event
// files.
SendSplashEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::sendSplashEvent);
}

}  // namespace

void SendSplashEvent::Invoke(SplashData* splashData) { Channel().Raise(splashData); }

void SendSplashEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SendSplashEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
