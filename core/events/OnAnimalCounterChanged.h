#pragma once
// A change to a kind's HUD counter: +1 when an animal's splash reaches it, minus the
// unloaded count when the hunter unloads.
#include <cstdint>

#include "core/events/GameEvent.h"

class AnimalInfo;

struct AnimalCountChange {
    AnimalInfo* animalInfo = nullptr;
    std::int32_t count = 0;  // a change, negative on unload

    bool operator==(const AnimalCountChange&) const = default;
};

class OnAnimalCounterChanged : public GameEvent<AnimalCountChange> {
public:
    bool runOnce() const override { return false; }

    static void Invoke(AnimalInfo* animalInfo, std::int32_t count);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
