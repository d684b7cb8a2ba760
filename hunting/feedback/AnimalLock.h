#pragma once
// The level-lock sign over an animal whose kind needs a higher level: it shows that level,
// follows the animal's screen point and goes back to its pool after 2 seconds.
#include <functional>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Animation;
class Camera;
class Text;
class Transform;
}  // namespace engine

class AnimalLock : public PooledMonobehaviour {
public:
    static constexpr float kShowTime = 2.0f;

    engine::Text* levelText = nullptr;
    engine::Animation* myAnimation = nullptr;  // its default clip pops the sign up
    engine::Transform* animalTransform = nullptr;
    engine::Camera* cam = nullptr;
    bool isUpdatingPosValid = false;
    std::function<void()> onEndAction;

    // A sign from the template's pool, still inactive, under parent (local values kept).
    static AnimalLock* Create(AnimalLock& prefab, engine::Camera* camera, engine::Transform& parent);

    void InitialValues(engine::Transform& animalTransform, int animalAvailabilityLevel,
                       std::function<void()> onEndAction);
    void PoolTheLock();

    void Update() override;

private:
    void FollowAnimal();

    engine::WeakRef<engine::GameObject> animalObject_;
};
