#pragma once
// The level-up page's model camera. Each page starts it from where it was made and swings it
// like a pendulum around the model, about world up: half a swing to one side first, then full
// swings of rotationTime back and forth through the start. It stops where it is when the page
// closes; the next page swings the other way if this one ended turning that way.
#include <optional>

#include "core/tools/Timer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class RepresenterCameraHandler : public engine::Component {
public:
    engine::Camera* myCamera = nullptr;  // orthographic
    float rotationTime = 6.0f;   // seconds of one full swing
    float rotateSpeed = 20.0f;   // degrees per second; its sign is the swing's direction
    engine::Transform* point = nullptr;  // swung around
    engine::Vector3 originStartPoint;  // where the camera was made
    engine::Vector3 originRotation;    // and how it was turned (angles)
    bool isRotatingValid = false;
    std::optional<Timer> rotationTimer;

    void SetToOriginValues();
    void StartRotation(engine::Transform* point, float cameraSize);
    void OnLvlUpPageClosed();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Orbit(float degrees);

    bool registered_ = false;
};
