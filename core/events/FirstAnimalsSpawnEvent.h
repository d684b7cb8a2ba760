#pragma once
// A pasture was unlocked: the wild-hunt spawner runs a spawn pass.
#include "core/events/GameEvent.h"

class FirstAnimalsSpawnEvent : public GameEvent<> {
public:
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
