/*
 * Runs a pooled bar from Create, which gives it the camera, through SetInitials, which starts the
 * timer and shows it. Update then moves and drains it until the time is up or the animal is gone,
 * and both ends go through PoolHP.
 */
#include "hunting/feedback/AnimalsHP.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

AnimalsHP* AnimalsHP::Create(AnimalsHP& prefab, engine::Camera* camera, engine::Transform& parent)
{
    AnimalsHP* bar = prefab.Get<AnimalsHP>(false);
    if (!bar) return nullptr;
    bar->transform().SetParent(&parent, false);
    bar->mainCamera = camera;
    bar->isUpdatingValid = false;
    return bar;
}

void AnimalsHP::SetInitials(engine::Transform& animalTeransform, const engine::Vector3& barOffset, float catchTime)
{
    gameObject().SetActive(true);
    onAnimalEscaped = [this] { PoolHP(); };
    if (barImage) barImage->SetFillAmount(1.0f);
    animalTransform = &animalTeransform;
    animalObject_.Reset(&animalTeransform.gameObject());
    offset = barOffset;
    animalTimer = Timer(app().time().time(), catchTime);
    isUpdatingValid = true;
    FollowAnimal();  // in place from the first drawn frame
}

void AnimalsHP::PoolHP()
{
    onAnimalEscaped = nullptr;
    isUpdatingValid = false;
    gameObject().SetActive(false);
}

void AnimalsHP::Update()
{
    if (!isUpdatingValid) return;
    if (!animalObject_) {  // the animal is gone: nothing left to follow
        PoolHP();
        return;
    }
    animalTimer.UpdateTimer(app().time().time());
    FollowAnimal();
    // The fill is what remains: T() at 0.25 leaves the bar at 0.75.
    if (barImage) barImage->SetFillAmount(1.0f - animalTimer.T());
    if (animalTimer.IsTimerElapseCompleted()) PoolHP();
}

// Does not test animalObject_ itself: SetInitials has a live animal in hand, and Update checks
// before calling.
void AnimalsHP::FollowAnimal()
{
    if (!mainCamera || !animalTransform) return;
    const engine::Vector3 screen = mainCamera->WorldToScreenPoint(animalTransform->position());
    // The camera's depth is dropped and z comes from the offset alone.
    transform().SetPosition({screen.x + offset.x, screen.y + offset.y, offset.z});
}
