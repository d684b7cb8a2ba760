#pragma once
// Asks the wild-hunt spawner for fresh animals (a pasture taking an unloaded animal).
// The answer is the spawned animals, or no array at all (std::nullopt) when nobody
// answers; the array is a value, so it stays valid whatever the spawner does next.
#include <optional>
#include <vector>

#include "animals/AnimalKind.h"
#include "core/events/ResultingGameEvent.h"
#include "engine/math/Vector2.h"

class Animal;
class WalkablePointsHandler;

struct SpawnAnimalRequest {
    AnimalKind animalKind = AnimalKind::Cow;
    int count = 0;
    bool hasHunted = false;
    int walkableAreaIndex = 0;  // navigation-area mask
    WalkablePointsHandler* pointsHandler = nullptr;
    engine::Vector2 walkRange{};
    float offDis = 0.0f;

    bool operator==(const SpawnAnimalRequest&) const = default;
};

using SpawnedAnimals = std::optional<std::vector<Animal*>>;

class SpawnAnimalEvent : public ResultingGameEvent<SpawnAnimalRequest, SpawnedAnimals> {
public:
    bool runOnce() const override { return false; }
    SpawnedAnimals result() const override { return {}; }

    static SpawnedAnimals Invoke(AnimalKind animalKind, int count, bool hasHunted, int walkableAreaIndex,
                                 WalkablePointsHandler* pointsHandler, engine::Vector2 walkRange,
                                 float offDis);
    static void Register(const Callback& f);
    static void UnRegister(const Callback& f);
};
