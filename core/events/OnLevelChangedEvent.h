#pragma once
// The level-up page finished closing on a new level.
#include "core/events/GameEvent.h"

class OnLevelChangedEvent : public GameEvent<> {
public:
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
