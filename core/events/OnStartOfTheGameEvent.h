#pragma once
// The game has started (one frame after the game manager's first frame).
#include "core/events/GameEvent.h"

class OnStartOfTheGameEvent : public GameEvent<> {
public:
    bool runOnce() const override { return false; }

    static void Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
    static void ClearListiner();
};
