#pragma once
// Starts customers coming: to every unlocked pasture when the game starts with a level above 0
// (through the pasture list, staggered), and to one pasture when it has just been unlocked
// (StartSpawnCustomerEvent, raised by the pasture 1.5 s after its unlock).
//
// Set-up: playerData, the pasture list, the market's spawn points and its exit point.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}  // namespace engine

class PastureHandler;
class PasturesHandler;
class PlayerData;

class CustomerHandler : public engine::Component {
public:
    PlayerData* playerData = nullptr;
    engine::Transform* exitPoint = nullptr;
    std::vector<engine::Transform*> spawnningPoints;
    PasturesHandler* pasturesHandler = nullptr;

    // No pasture: every pasture through the list; a pasture: that one alone.
    void OnStartSpawnCustomer(PastureHandler* pasture);

    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
