#pragma once
// The full-backpack sign over the character on the screen-space canvas: it pops up ("SpawnAnim"),
// then bounces ("MaxSignBounce") while it follows the target's screen point.
#include "core/pool/PooledMonobehaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Animation;
class Camera;
class Transform;
}  // namespace engine

class CharacterMaxSign : public PooledMonobehaviour {
public:
    engine::Animation* myAnimation = nullptr;
    engine::Transform* target = nullptr;
    engine::Camera* camera = nullptr;
    bool isUpdatingPosValid = false;

    // A sign from the template's pool, still inactive, under parent (local values kept).
    static CharacterMaxSign* Create(CharacterMaxSign& prefab, engine::Transform& parent, engine::Camera* camera);

    void SetInitials(engine::Transform& target);
    void OnSPawnAnimEnd();
    void Pool();

    void Awake() override;
    void Update() override;

private:
    void FollowTarget();

    engine::WeakRef<engine::GameObject> targetObject_;
};
