#pragma once
// The follow camera's rig: it follows the active character at a fixed rotation and an offset
// that tweens when the player mounts or leaves the horse, and shifts its camera child sideways
// in the wild-hunt area to lead the drag. It hears only event channels.
#include "core/events/OnDraggingEvent.h"
#include "core/events/SetCameraOffsetFromTargetEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CameraMovment : public engine::Component {
public:
    engine::Vector3 cameraInitialPositionFromTarget;
    engine::Vector3 cameraInitialRotation;  // Euler degrees, held every physics step
    float cameraSpeed = 0.0f;               // follow rate per second
    float localMoveSpeed = 0.0f;            // side-shift rate per second
    engine::GameObject* cameraLocal = nullptr;  // the child carrying the camera
    engine::Transform* target = nullptr;
    engine::Vector3 currentCameraOffset;
    engine::Vector3 cameraInitialOffset;
    engine::Vector3 cameraLocalOffsetFromTarget;         // the full shift the floor asks for
    engine::Vector3 currentCameraLocalOffsetFromTarget;  // this step's shift goal
    engine::Vector2 input;                               // the last drag direction, never reset

    static constexpr float kOffsetTweenSeconds = 1.0f;

    // Null while no target is set or once the target's object is gone.
    engine::Transform* Target() const { return targetObject_ ? target : nullptr; }

    void SetCameraTarget(engine::Transform* newTarget);
    void SetLocalOffset(engine::Vector3 addetiveOffset);
    void SetOffset(CameraOffsetChange change);
    void OnDragging(DragInput drag);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::WeakRef<engine::GameObject> targetObject_;
};
