#pragma once
// The price still to pay over a pad, on the screen-space canvas: a tag with the remaining price in
// plain digits that follows its pad's node through the camera each frame. Pooled; it goes back to
// its pool when its pad has been paid in full.
#include <functional>

#include "core/pool/PooledMonobehaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Text;
class Transform;
}  // namespace engine

class PasturePriceSign : public PooledMonobehaviour {
public:
    engine::Text* priceText = nullptr;  // designer reference
    engine::Camera* cam = nullptr;
    engine::Transform* target = nullptr;
    int currentPrice = 0;
    bool isUpdatingPosValid = false;
    std::function<void()> onDutyFinished;  // bound to OnDutyEnds while shown

    // A sign from the template's pool, still inactive, under parent (local values kept).
    static PasturePriceSign* Create(PasturePriceSign& prefab, engine::Transform& parent, engine::Camera* camera);

    void InitialValues(engine::Transform& targetTr, int currentPrice);
    void UpdatePrice(int price);
    void OnDutyEnds();

    void Update() override;

private:
    void ShowPrice(int price);
    void FollowTarget();

    engine::WeakRef<engine::GameObject> targetObject_;
};
