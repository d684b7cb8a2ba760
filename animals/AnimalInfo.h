#pragma once
// Designer data of one animal kind.
#include <string>

#include "animals/AnimalKind.h"
#include "engine/assets/Asset.h"

class AnimalInfo : public engine::Asset {
public:
    AnimalKind animalKind = AnimalKind::Cow;
    std::string animalName;
};
