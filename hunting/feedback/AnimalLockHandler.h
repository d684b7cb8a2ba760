#pragma once
// Spawns the level-lock signs on the HUD canvas (under this object).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class AnimalLock;

class AnimalLockHandler : public engine::Component {
public:
    AnimalLock* animalLockPrefab = nullptr;
    engine::Camera* camera = nullptr;

    static AnimalLockHandler* Instance() { return instance_.Get(); }

    // A sign showing the level over the node for 2 s; onEndAction runs when it goes. Null
    // without a template.
    AnimalLock* SpawnLock(engine::Transform& animalTransform, int animalAvailabilityLevel,
                          std::function<void()> onEndAction);

    void Awake() override;

private:
    static engine::WeakRef<AnimalLockHandler> instance_;
};
