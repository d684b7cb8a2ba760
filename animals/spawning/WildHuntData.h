#pragma once
// Which wild animals the wild-hunt ground holds at each player level (designer data).
#include <vector>

#include "core/tools/RandomInRanges.h"
#include "engine/assets/Asset.h"

class AnimalInfo;

class WildHuntData : public engine::Asset {
public:
    struct WildHuntAnimal {
        RandomInRanges count;  // each spawn pass draws the target number in the field from it
        AnimalInfo* animalInfo = nullptr;
        int currentRange = 0;  // run time: the target drawn at the last spawn pass
    };
    struct WildHuntAnimals {
        std::vector<WildHuntAnimal> AnimalsData;  // the kinds present, in spawn order
    };

    // Entry 0 serves levels 0 and 1, entry n − 1 serves level n.
    std::vector<WildHuntAnimals> LevelAnimalsData;

    // The entry at max(level − 1, 0); a level past the last entry gets the last one (the
    // highest levels keep the richest field), so a level at or below 1 gets the first. With
    // no entries at all: an empty entry (no animals), never a crash.
    const WildHuntAnimals& GetnimalsInfo(int level) const;
    WildHuntAnimals& GetnimalsInfo(int level);  // the spawner writes currentRange into it
};
