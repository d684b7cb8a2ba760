#pragma once
// The model of one animal kind shown on the level-up page: it plays its kind's clips, stands
// upright and looks toward the page's camera across the ground, in its idle pose.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}  // namespace engine

class AnimalInfo;

class AnimalRepresenter : public engine::Component {
public:
    static constexpr const char* kIdleState = "Idle";

    AnimalInfo* animalInfo = nullptr;
    float representerCameraSize = 2.0f;  // the camera's orthographic size for this model
    engine::Animator* myAnmator = nullptr;

    float CameraSize() const { return representerCameraSize; }

    void PlayIdleAnimation(const engine::Vector3& cameraPoint);

    void Awake() override;
};
