#pragma once
// Spawns the catch bars on the HUD canvas (under this object).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class AnimalsHP;

class AnimalsHPHandler : public engine::Component {
public:
    AnimalsHP* animalsHPPrefab = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Vector3 offset;  // screen pixels from the animal's screen point

    // The live handler: the first one created while none was alive.
    static AnimalsHPHandler* Instance() { return instance_.Get(); }

    // A bar over the node, running out over catchTime; null without a template.
    AnimalsHP* SpawnHpBar(engine::Transform& animalTRansform, float catchTime);

    void Awake() override;

private:
    static engine::WeakRef<AnimalsHPHandler> instance_;
};
