/*
 * Moves a camera rig after its target in fixed steps, steered by four event channels. The handlers
 * mostly store values: the target, the sideways shift, the drag and, through a tween, the offset.
 * FixedUpdate reads them to ease the rig over the ground and its child cameraLocal sideways.
 * Handlers are registered in Start and removed in OnDestroy.
 */
#include "player/camera/CameraMovment.h"

#include "core/events/GameEventsManager.h"
#include "core/events/SetCameraLocalOffsetFromTargetEvent.h"
#include "core/events/SetCameraTargetEvent.h"
#include "engine/app/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

using engine::Vector3;

namespace {

void RegisterHandlers(CameraMovment* rig)
{
    SetCameraTargetEvent::Register(SetCameraTargetEvent::Callback::Bind<&CameraMovment::SetCameraTarget>(rig));
    SetCameraLocalOffsetFromTargetEvent::Register(
        SetCameraLocalOffsetFromTargetEvent::Callback::Bind<&CameraMovment::SetLocalOffset>(rig));
    SetCameraOffsetFromTargetEvent::Register(
        SetCameraOffsetFromTargetEvent::Callback::Bind<&CameraMovment::SetOffset>(rig));
    OnDraggingEvent::Register(OnDraggingEvent::Callback::Bind<&CameraMovment::OnDragging>(rig));
}

// Must mirror RegisterHandlers channel by channel, with callbacks bound to the same methods and
// rig.
void UnRegisterHandlers(CameraMovment* rig)
{
    SetCameraTargetEvent::UnRegister(SetCameraTargetEvent::Callback::Bind<&CameraMovment::SetCameraTarget>(rig));
    SetCameraLocalOffsetFromTargetEvent::UnRegister(
        SetCameraLocalOffsetFromTargetEvent::Callback::Bind<&CameraMovment::SetLocalOffset>(rig));
    SetCameraOffsetFromTargetEvent::UnRegister(
        SetCameraOffsetFromTargetEvent::Callback::Bind<&CameraMovment::SetOffset>(rig));
    OnDraggingEvent::UnRegister(OnDraggingEvent::Callback::Bind<&CameraMovment::OnDragging>(rig));
}

}  // namespace

void CameraMovment::Start()
{
    // cameraInitialOffset is kept for SetOffset to return to, while currentCameraOffset is the one
    // that tweens change.
    cameraInitialOffset = cameraInitialPositionFromTarget;
    currentCameraOffset = cameraInitialPositionFromTarget;
    RegisterHandlers(this);
    transform().SetEulerAngles(cameraInitialRotation);
}

void CameraMovment::OnDestroy()
{
    // The channels outlive the scene: a destroyed rig must not stay on them.
    if (!GameEventsManager::Instance() || !hasStarted()) return;
    UnRegisterHandlers(this);
}

// Jumps straight to the new target instead of gliding there. Null clears the target and leaves the
// rig where it stands.
void CameraMovment::SetCameraTarget(engine::Transform* newTarget)
{
    target = newTarget;
    targetObject_.Reset(newTarget ? &newTarget->gameObject() : nullptr);
    if (newTarget) transform().SetPosition(newTarget->position() + currentCameraOffset);
}

void CameraMovment::SetLocalOffset(Vector3 addetiveOffset) { cameraLocalOffsetFromTarget = addetiveOffset; }

// Starts from the current offset, so a change that arrives halfway through another does not jump.
void CameraMovment::SetOffset(CameraOffsetChange change)
{
    const Vector3 goal = change.getBackToInitialValue ? cameraInitialOffset : change.offset;
    // A tween still running is left alone: the later one's updates simply overwrite.
    scene()
        .GetService<engine::Tweens>()
        .Value(gameObject(), currentCameraOffset, goal, kOffsetTweenSeconds,
               [this](const Vector3& offset) { currentCameraOffset = offset; })
        .SetEase(engine::Ease::OutCubic);
}

// Held until the next drag event; FixedUpdate uses its x alone.
void CameraMovment::OnDragging(DragInput drag) { input = drag.direction; }

void CameraMovment::FixedUpdate()
{
    const engine::Transform* followed = Target();
    if (!followed) return;
    const float dt = time().fixedDeltaTime();

    // Follow on the ground plane; the rig's height is the offset's own y, not the target's plus it.
    const float k = engine::Mathf::Clamp01(dt * cameraSpeed);
    const Vector3 position = transform().position();
    const Vector3 goal = followed->position() + currentCameraOffset;
    // Each step closes the fraction k of the gap: a step of 0.02 and a speed of 5 give 0.1, so a
    // gap of 4 shrinks to 3.6. The clamp to 1 prevents overshooting.
    transform().SetPosition({position.x + (goal.x - position.x) * k, currentCameraOffset.y,
                             position.z + (goal.z - position.z) * k});
    transform().SetEulerAngles(cameraInitialRotation);

    // Lead the horizontal drag by the shift the floor asks for.
    currentCameraLocalOffsetFromTarget = cameraLocalOffsetFromTarget * input.x;
    engine::Transform& child = cameraLocal->transform();
    const Vector3 local = child.localPosition();
    const float step = engine::Mathf::Clamp01(dt * localMoveSpeed);
    // With no horizontal drag the goal is zero, so the child eases back to the rig's centre.
    child.SetLocalPosition(local + (currentCameraLocalOffsetFromTarget - local) * step);
}
