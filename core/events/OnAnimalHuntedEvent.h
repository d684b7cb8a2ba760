/*
 * Typed channel whose payload is a plain AnimalInfo pointer, handed to each listener as given.
 */
#pragma once
// An animal has been caught.
#include "core/events/GameEvent.h"

// Declaring the class is enough, since only pointers to it are used here.
class AnimalInfo;

class OnAnimalHuntedEvent : public GameEvent<AnimalInfo*> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(AnimalInfo* animalInfo);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
