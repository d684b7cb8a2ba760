#pragma once
// Asks for the active hunter; null when nobody answers.
#include "core/events/ResultingGameEvent.h"

class Hunter;

class OnHunterInitializationEvent : public ResultingGameEvent<Hunter*> {
public:
    bool runOnce() const override { return false; }

    static Hunter* Invoke();
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
    static void ClearListiner();
};
