#pragma once
// The level-up page's OK button was pressed.
#include "core/events/GameEvent.h"

class OnLvlUpPageClosedEvent : public GameEvent<> {
public:
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
