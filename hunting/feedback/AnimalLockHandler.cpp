/*
 * Passes each request to a pooled sign set up with this handler's camera and parent, returning
 * null if no sign can be had. The first handler to wake becomes the shared instance.
 */
#include "hunting/feedback/AnimalLockHandler.h"

#include <utility>

#include "hunting/feedback/AnimalLock.h"

engine::WeakRef<AnimalLockHandler> AnimalLockHandler::instance_;

AnimalLock* AnimalLockHandler::SpawnLock(engine::Transform& animalTransform, int animalAvailabilityLevel,
                                         std::function<void()> onEndAction)
{
    if (!animalLockPrefab) return nullptr;
    AnimalLock* lock = AnimalLock::Create(*animalLockPrefab, camera, transform());
    if (!lock) return nullptr;
    lock->InitialValues(animalTransform, animalAvailabilityLevel, std::move(onEndAction));
    return lock;
}

void AnimalLockHandler::Awake()
{
    // A later handler takes over only if it wakes after the earlier one is gone.
    if (!instance_) instance_.Reset(this);
}
