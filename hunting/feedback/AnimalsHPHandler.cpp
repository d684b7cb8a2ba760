/*
 * Fetches a pooled bar and starts it with this handler's offset and the caller's catch time.
 */
#include "hunting/feedback/AnimalsHPHandler.h"

#include "hunting/feedback/AnimalsHP.h"

engine::WeakRef<AnimalsHPHandler> AnimalsHPHandler::instance_;

AnimalsHP* AnimalsHPHandler::SpawnHpBar(engine::Transform& animalTRansform, float catchTime)
{
    if (!animalsHPPrefab) return nullptr;
    AnimalsHP* bar = AnimalsHP::Create(*animalsHPPrefab, mainCamera, transform());
    if (!bar) return nullptr;
    bar->SetInitials(animalTRansform, offset, catchTime);
    return bar;
}

void AnimalsHPHandler::Awake()
{
    // While the first handler lives, later ones leave it in place.
    if (!instance_) instance_.Reset(this);
}
