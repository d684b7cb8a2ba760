#pragma once
// Opens the level-up page on the animal kind a pasture unlock brings.
#include "core/events/GameEvent.h"

class AnimalInfo;

class OpenLevelUpPageEvent : public GameEvent<AnimalInfo*> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(AnimalInfo* animalInfo);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
