#pragma once
// The player's data asset, shared by reference: the five persisted entities and the run-time
// table of carried animals (rebuilt from the store at every game start, never saved).
#include <cstdint>
#include <map>

#include "animals/AnimalKind.h"
#include "engine/assets/Asset.h"

class CashEntity;
class LevelEntity;
class PlayerAnimalsEntity;
class HuntCapacityEntity;
class SpeedEntity;

class PlayerData : public engine::Asset {
public:
    CashEntity* cashEntity = nullptr;
    LevelEntity* levelEntity = nullptr;
    PlayerAnimalsEntity* animlasEntity = nullptr;
    HuntCapacityEntity* huntCapacityEntity = nullptr;
    SpeedEntity* speedEntity = nullptr;
    std::map<AnimalKind, std::int32_t> allHutedAnimalInfo;
    std::int32_t currentHuntedAnimalCount = 0;
};
