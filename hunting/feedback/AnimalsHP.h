#pragma once
// A catch bar over a targeted animal on the screen-space canvas: it follows the animal's node
// through the camera's screen point and drains over the catch time, then goes back to its pool.
#include <functional>

#include "core/pool/PooledMonobehaviour.h"
#include "core/tools/Timer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine

class AnimalsHP : public PooledMonobehaviour {
public:
    engine::Image* barImage = nullptr;  // a filled image
    engine::Transform* animalTransform = nullptr;
    Timer animalTimer{0.0f, 0.0f};
    engine::Camera* mainCamera = nullptr;
    engine::Vector3 offset;  // screen pixels
    bool isUpdatingValid = false;
    std::function<void()> onAnimalEscaped;  // the bar's own PoolHP once spawned

    // A bar from the template's pool, still inactive, under parent (local values kept).
    static AnimalsHP* Create(AnimalsHP& prefab, engine::Camera* camera, engine::Transform& parent);

    void SetInitials(engine::Transform& animalTeransform, const engine::Vector3& offset, float catchTime);
    void PoolHP();

    void Update() override;

private:
    void FollowAnimal();

    engine::WeakRef<engine::GameObject> animalObject_;  // the animal may go before the bar
};
