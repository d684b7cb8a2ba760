#pragma once
// The number of animals now carried, for the capacity display (-1 keeps the last shown).
#include "core/events/GameEvent.h"

class OnHuntAnimalEvent : public GameEvent<int> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(int amount);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
