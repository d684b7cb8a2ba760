#pragma once
// One floating "+ N$" label on the HUD: placed at a screen point, it plays its own clip (rising
// and fading) and goes back to its pool when the clip's closing event calls AfterAnimPlayed.
#include "core/pool/PooledMonobehaviour.h"
#include "engine/anim/IAnimationEventListener.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class CollectedAnimObject : public PooledMonobehaviour, public engine::IAnimationEventListener {
public:
    static constexpr const char* kAfterAnimPlayed = "AfterAnimPlayed";  // the clip's closing event

    engine::Text* text = nullptr;

    // A label from the template's pool, still inactive, under parent (its world placement kept).
    static CollectedAnimObject* Create(CollectedAnimObject& prefab, engine::Transform& parent);

    // "+ " amount "$" at the screen point.
    void SetInitialValues(int amount, const engine::Vector3& screenPos);
    void StartAnim();
    void AfterAnimPlayed();

    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};
