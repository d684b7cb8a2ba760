#pragma once
// A change to the saved number of carried animals of a kind: +1 on a catch, minus the
// count on an unload.
#include <cstdint>

#include "core/events/GameEvent.h"

class AnimalInfo;

struct HuntedAnimalChange {
    AnimalInfo* animalInfo = nullptr;
    std::int32_t change = 0;

    bool operator==(const HuntedAnimalChange&) const = default;
};

class SetHuntedAnimalSave : public GameEvent<HuntedAnimalChange> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(HuntedAnimalChange change);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
