/*
 * Calls untyped listeners in registration order, over a copy of the list: one removed during a
 * raise is still called in that raise.
 */
#include "core/events/LegacyGameEvent.h"

#include "core/events/ListenerSnapshot.h"

void LegacyGameEvent::Raise(const Parameters& parameters)
{
    if (listeners.empty()) return;
    for (const Listener& listener : ListenerSnapshot<Listener>(listeners)) listener(parameters);
}

void LegacyGameEvent::Raise()
{
    // Lives until the nested raise returns, so listeners may use the reference only during their
    // call.
    const Parameters none;
    Raise(none);
}

void LegacyGameEvent::RegisterListener(const Listener& listener) { listeners.push_back(listener); }

void LegacyGameEvent::UnRegisterListener(const Listener& listener)
{
    RemoveLastListener(listeners, listener);
}

void LegacyGameEvent::EmptyTheListiner() { listeners.clear(); }
