#pragma once
// Designer data of one animal kind.
#include <string>

#include "animals/AnimalKind.h"
#include "animals/NavMeshAreas.h"
#include "engine/assets/Asset.h"
#include "engine/math/Vector3.h"

namespace engine {
class AnimatorOverrideController;
}  // namespace engine

class Animal;
class AnimalData;
class AnimalRepresenter;
class SimpleAudioEvent;

class AnimalInfo : public engine::Asset {
public:
    using engine::Asset::Asset;

    std::string animalName;  // shown on the level-up page; the save suffix of carried counts
    engine::AnimatorOverrideController* animatorOverrideController = nullptr;
    std::string animalFullIcon;  // sprite on a pasture's order sign
    std::string animalIcon;      // sprite of the HUD counter and of the catch splash
    int cost = 0;
    int availabilityLevel = 1;
    AnimalKind animalKind = AnimalKind::Cow;
    NavMeshAreas wildHuntArea = NavMeshAreas::WildHunt;
    engine::Vector3 pastureScale = engine::Vector3(1.0f, 1.0f, 1.0f);
    SimpleAudioEvent* onAnimalCatchSFX = nullptr;
    AnimalData* animalData = nullptr;
    AnimalRepresenter* representer = nullptr;  // the level-up model's template
    Animal* animalPrefab = nullptr;            // the kind's pooled template
};
