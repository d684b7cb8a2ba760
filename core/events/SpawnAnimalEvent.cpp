/*
 * Turns seven arguments into one SpawnAnimalRequest, raises it on the shared channel and returns
 * the last listener's answer.
 */
#include "core/events/SpawnAnimalEvent.h"

#include "core/events/GameEventsManager.h"

namespace {

SpawnAnimalEvent& Channel()
{
    return GameEventsManager::ChannelOf(&GameEventsManager::spawnAnimalEvent);
}

}  // namespace

SpawnedAnimals SpawnAnimalEvent::Invoke(AnimalKind animalKind, int count, bool hasHunted,
                                        int walkableAreaIndex, WalkablePointsHandler* pointsHandler,
                                        engine::Vector2 walkRange, float offDis)
{
    // The braces follow the field order of SpawnAnimalRequest; count and walkableAreaIndex are
    // both int, so swapping them would still compile.
    return Channel().Raise(
        {animalKind, count, hasHunted, walkableAreaIndex, pointsHandler, walkRange, offDis});
}

void SpawnAnimalEvent::Register(const Callback& f) { Channel().RegisterListener(f); }

void SpawnAnimalEvent::UnRegister(const Callback& f) { Channel().UnRegisterListener(f); }
