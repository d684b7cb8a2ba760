#pragma once
// Switches the joystick's broadcasting on or off.
#include "core/events/GameEvent.h"

class SetInputBroadcastStatusEvent : public GameEvent<bool> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(bool status);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
