/*
 * Keeps a pooled price tag over a world target: Create takes one from the pool, InitialValues
 * binds it to a target and shows it, Update moves it each frame, and OnDutyEnds hides it. The
 * target is held twice, as a pointer for its position and as a weak reference that tells Update
 * whether the pointer may still be used.
 */
#include "progression/unlock/PasturePriceSign.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

PasturePriceSign* PasturePriceSign::Create(PasturePriceSign& prefab, engine::Transform& parent, engine::Camera* camera)
{
    PasturePriceSign* sign = prefab.Get<PasturePriceSign>(false);
    if (!sign) return nullptr;
    sign->cam = camera;
    sign->transform().SetParent(&parent, false);
    return sign;
}

void PasturePriceSign::InitialValues(engine::Transform& targetTr, int price)
{
    ShowPrice(price);
    onDutyFinished = nullptr;
    target = &targetTr;
    targetObject_.Reset(&targetTr.gameObject());
    FollowTarget();  // in place before it is first drawn
    onDutyFinished = [this] { OnDutyEnds(); };
    gameObject().SetActive(true);
    isUpdatingPosValid = true;
}

void PasturePriceSign::UpdatePrice(int price) { ShowPrice(price); }

void PasturePriceSign::OnDutyEnds()
{
    isUpdatingPosValid = false;
    gameObject().SetActive(false);
}

void PasturePriceSign::Update()
{
    if (!isUpdatingPosValid) return;
    if (!targetObject_) {
        OnDutyEnds();  // its pad is gone
        return;
    }
    FollowTarget();
}

void PasturePriceSign::ShowPrice(int price)
{
    currentPrice = price;
    if (priceText) priceText->text = std::to_string(price);  // plain digits, no grouping
}

void PasturePriceSign::FollowTarget()
{
    if (!cam || !target) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(target->position());
    // Depth is dropped, as the screen point serves directly as the tag's position on the canvas.
    transform().SetPosition({screen.x, screen.y, 0.0f});
}
