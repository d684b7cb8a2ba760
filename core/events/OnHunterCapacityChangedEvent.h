/*
 * Payload-free channel that can also be emptied through a static call.
 */
#pragma once
// The hunt capacity changed.
#include "core/events/GameEvent.h"

class OnHunterCapacityChangedEvent : public GameEvent<> {
public:
    // False lets every capacity change through, not just the first.
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
    static void ClearListiner();
};
