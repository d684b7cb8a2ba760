/*
 * Swings the camera on a timer: each Update turns it about the point by speed times frame time,
 * and when the timer completes, the direction flips and a new timer begins. Awake has to record
 * the start pose before a page opens, because StartRotation returns to it. The close event merely
 * clears the running flag, leaving pose and direction as they are.
 */
#include "progression/level/RepresenterCameraHandler.h"

#include "core/events/OnLvlUpPageClosedEvent.h"
#include "engine/app/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"

void RepresenterCameraHandler::Awake()
{
    originStartPoint = transform().position();
    originRotation = transform().eulerAngles();
}

void RepresenterCameraHandler::Start()
{
    OnLvlUpPageClosedEvent::Register(
        OnLvlUpPageClosedEvent::Callback::Bind<&RepresenterCameraHandler::OnLvlUpPageClosed>(this));
    registered_ = true;
}

void RepresenterCameraHandler::OnDestroy()
{
    if (!registered_) return;
    OnLvlUpPageClosedEvent::UnRegister(
        OnLvlUpPageClosedEvent::Callback::Bind<&RepresenterCameraHandler::OnLvlUpPageClosed>(this));
    registered_ = false;
}

void RepresenterCameraHandler::SetToOriginValues()
{
    transform().SetPosition(originStartPoint);
    transform().SetEulerAngles(originRotation);
}

void RepresenterCameraHandler::StartRotation(engine::Transform* swungAround, float cameraSize)
{
    point = swungAround;
    if (myCamera) myCamera->orthographicSize = cameraSize;
    SetToOriginValues();
    // From the start to one side is half a swing.
    rotationTimer.emplace(time().time(), rotationTime * 0.5f);
    isRotatingValid = true;
}

void RepresenterCameraHandler::OnLvlUpPageClosed() { isRotatingValid = false; }

void RepresenterCameraHandler::Update()
{
    // The timer is empty until StartRotation, which fills it before raising this flag.
    if (!isRotatingValid) return;
    rotationTimer->UpdateTimer(time().time());
    Orbit(rotateSpeed * time().deltaTime());
    if (rotationTimer->IsTimerElapseCompleted()) {
        // With the defaults the first leg lasts 3 s at 20 degrees per second, about 60 degrees to
        // one side; the next lasts 6 s, about 120 degrees, and ends near 60 on the other side.
        rotateSpeed = -rotateSpeed;
        rotationTimer.emplace(time().time(), rotationTime);
    }
}

void RepresenterCameraHandler::Orbit(float degrees)
{
    if (!point) return;
    // Around the point about world up, the view turning with the position so it keeps facing in.
    const engine::Vector3 centre = point->position();
    transform().SetPosition(centre + engine::Yaw(transform().position() - centre, degrees));
    transform().SetRotation(engine::Quaternion::Euler(0.0f, degrees, 0.0f) * transform().rotation());
}
