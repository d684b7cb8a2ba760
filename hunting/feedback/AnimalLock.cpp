/*
 * Takes a sign from the pool, starts it over an animal and moves it to the animal's screen point
 * each frame. Create must come before InitialValues, which needs the camera to place the sign; a
 * delayed call to PoolTheLock then ends it.
 */
#include "hunting/feedback/AnimalLock.h"

#include <string>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

AnimalLock* AnimalLock::Create(AnimalLock& prefab, engine::Camera* camera, engine::Transform& parent)
{
    AnimalLock* lock = prefab.Get<AnimalLock>(false);
    if (!lock) return nullptr;
    lock->transform().SetParent(&parent, false);
    lock->cam = camera;
    lock->isUpdatingPosValid = false;
    return lock;
}

void AnimalLock::InitialValues(engine::Transform& animal, int animalAvailabilityLevel, std::function<void()> onEnd)
{
    animalTransform = &animal;
    // Kept beside the raw pointer to tell when the animal's object is gone.
    animalObject_.Reset(&animal.gameObject());
    if (levelText) levelText->text = std::to_string(animalAvailabilityLevel);
    gameObject().SetActive(true);
    onEndAction = std::move(onEnd);
    if (myAnimation) myAnimation->Play();
    Invoke("PoolTheLock", kShowTime, [this] { PoolTheLock(); });
    isUpdatingPosValid = true;
    FollowAnimal();
}

void AnimalLock::PoolTheLock()
{
    isUpdatingPosValid = false;
    // Taken out first: the callback may spawn the next sign, which must keep its own.
    std::function<void()> onEnd = std::move(onEndAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onEndAction = nullptr;
    if (onEnd) onEnd();
    gameObject().SetActive(false);
}

void AnimalLock::Update()
{
    if (isUpdatingPosValid) FollowAnimal();
}

void AnimalLock::FollowAnimal()
{
    // Once the animal is gone, the sign stays at its last point until the delayed call pools it.
    if (!cam || !animalTransform || !animalObject_) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(animalTransform->position());
    transform().SetPosition({screen.x, screen.y, 0.0f});
}
