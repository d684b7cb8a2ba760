#pragma once
// The player's cash changed (collected, paid into a pad or spent on an upgrade).
#include "core/events/GameEvent.h"

class OnMoneyCollectedEvent : public GameEvent<> {
public:
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
