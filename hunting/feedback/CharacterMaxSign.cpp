/*
 * Keeps a pooled sign on the screen point of a world target. Create hands out a sign with its
 * parent and camera set, and SetInitials must follow, because it activates the object, stores the
 * target and turns on the tracking that Update continues. Tracking ends in Pool, called from
 * outside or by Update once the target's object is gone.
 */
#include "hunting/feedback/CharacterMaxSign.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"

CharacterMaxSign* CharacterMaxSign::Create(CharacterMaxSign& prefab, engine::Transform& parent, engine::Camera* cam)
{
    CharacterMaxSign* sign = prefab.Get<CharacterMaxSign>(false);
    if (!sign) return nullptr;
    sign->transform().SetParent(&parent, false);
    sign->camera = cam;
    return sign;
}

void CharacterMaxSign::SetInitials(engine::Transform& signTarget)
{
    gameObject().SetActive(true);
    target = &signTarget;
    targetObject_.Reset(&signTarget.gameObject());
    if (myAnimation) myAnimation->Play("SpawnAnim");
    isUpdatingPosValid = true;
    FollowTarget();
}

void CharacterMaxSign::OnSPawnAnimEnd()
{
    if (myAnimation) myAnimation->Play("MaxSignBounce");
}

void CharacterMaxSign::Pool()
{
    isUpdatingPosValid = false;
    gameObject().SetActive(false);
}

void CharacterMaxSign::Awake()
{
    if (myAnimation)
        myAnimation->AddEventHandler("OnSPawnAnimEnd", [this](const engine::AnimationEvent&) { OnSPawnAnimEnd(); });
}

void CharacterMaxSign::Update()
{
    if (!isUpdatingPosValid) return;
    // target is a raw pointer, so the weak reference has to be tested before FollowTarget reads
    // through it.
    if (!targetObject_) {
        Pool();
        return;
    }
    FollowTarget();
}

void CharacterMaxSign::FollowTarget()
{
    if (!camera || !target) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
    // The depth in screen.z is dropped so that the sign stays in the canvas plane.
    transform().SetPosition({screen.x, screen.y, 0.0f});
}
