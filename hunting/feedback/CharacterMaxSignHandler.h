#pragma once
// Shows the one full-backpack sign (under this object on the HUD canvas).
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CharacterMaxSign;

class CharacterMaxSignHandler : public engine::Component {
public:
    static constexpr const char* kSpawnCall = "SpawnMaxSign";

    CharacterMaxSign* maxSignPrefab = nullptr;
    engine::Camera* mainCamera = nullptr;
    CharacterMaxSign* currentMaxSign = nullptr;

    static CharacterMaxSignHandler* Instance() { return instance_.Get(); }

    // Hides the current sign, then shows a new one over signTarget after delay seconds.
    void SpawnMaxSignWitDelay(engine::Transform& signTarget, float delay);
    void SpawnMaxSign(engine::Transform& signTarget);
    // Hides the current sign and drops a sign still waiting to appear.
    void DisableMaxSign();

    void Awake() override;

private:
    void PoolCurrent();

    static engine::WeakRef<CharacterMaxSignHandler> instance_;
};
