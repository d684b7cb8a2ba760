#pragma once
// Designer data of one pasture: its kind, its customers and which pads its unlock may open.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"

class AnimalInfo;
class Customer;

class PastureData : public engine::Asset {
public:
    using engine::Asset::Asset;

    std::string saveKey;                   // stem of the unlocked flag's key
    AnimalInfo* animalInfo = nullptr;      // the one kind the pasture holds
    Customer* customerPrefab = nullptr;    // pooled customer template
    float maxCustomerCount = 2.0f;         // customers alive at once
    engine::Vector2 customerSpawnRateRage{4.0f, 8.0f};  // seconds between spawns (min, max)
    std::vector<int> nextUnlockPasturesIndex;  // pads that may appear on unlock (sorted on use)
    int pastureCapacity = 10;
};
