/*
 * Gives a model's animator its kind's clips on Awake, then on request levels the model, turns it
 * toward a point and starts its idle state.
 */
#include "progression/level/AnimalRepresenter.h"

#include "animals/AnimalInfo.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"

void AnimalRepresenter::Awake()
{
    if (myAnmator && animalInfo) myAnmator->SetOverrideController(animalInfo->animatorOverrideController);
}

void AnimalRepresenter::PlayIdleAnimation(const engine::Vector3& cameraPoint)
{
    engine::Transform& t = transform();
    t.SetLocalEulerAngles(engine::Vector3::zero());
    t.SetEulerAngles(engine::Vector3::zero());
    const engine::Vector3 position = t.position();
    // Height is dropped before normalizing, so the model turns about the vertical only and does
    // not tilt up at a raised camera.
    const engine::Vector3 toCamera =
        engine::Vector3(cameraPoint.x - position.x, 0.0f, cameraPoint.z - position.z).Normalized();
    if (toCamera != engine::Vector3::zero()) t.SetForward(toCamera);  // a camera straight above leaves it as it is
    if (myAnmator) myAnmator->Play(kIdleState);
}
