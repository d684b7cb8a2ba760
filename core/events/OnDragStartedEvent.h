/*
 * Payload-free channel reached through static calls.
 */
#pragma once
// The joystick was pressed.
#include "core/events/GameEvent.h"

class OnDragStartedEvent : public GameEvent<> {
public:
    // Must stay false, or only the first press would be reported.
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
