/*
 * Turns the player's stay in the trigger into repeated unloads. Each stay callback moves two
 * timers on in turn, the activation wait and then the action wait, and only when both have elapsed
 * does it fire the bound actions with the hunter. Leaving clears both timers, so a return starts
 * from the beginning.
 */
#include "ranch/pasture/UnloadActionsStation.h"

#include "engine/app/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "hunting/hunter/Hunter.h"
#include "player/movement/CharacterColliderHndler.h"
#include "ranch/pasture/PastureHandler.h"

namespace {
const std::string kPlayerTag = "Player";
}  // namespace

void UnloadActionsStation::OnTriggerStay(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    const float now = time().time();
    if (!onStationActivationTimer) onStationActivationTimer.emplace(now, stationActivationTime);
    if (!onStationActivationTimer->UpdateTimer(now).IsTimerElapseCompleted()) return;
    // This timer starts only once activation has elapsed, so the waits add up: with 0.5 and 0.2
    // seconds the first unload comes about 0.7 seconds after stepping in.
    if (!onStationActionTimer) onStationActionTimer.emplace(now, stationActionStayTime);
    if (!onStationActionTimer->UpdateTimer(now).IsTimerElapseCompleted()) return;

    const auto* character = other.gameObject().GetComponent<CharacterColliderHndler>();
    if (character && character->Hunter) {
        Hunter& hunter = *character->Hunter;
        // A copy: an action may change the list it was fired from.
        const std::vector<std::function<void(Hunter&)>> actions = onStationAction;
        for (const auto& action : actions)
            if (action) action(hunter);
    }
    onStationActionTimer.reset();  // the next unload waits a full stay time
}

void UnloadActionsStation::OnTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    onStationActivationTimer.reset();
    onStationActionTimer.reset();
}

void UnloadActionsStation::UnLoadAnimals(Hunter& hunter)
{
    if (!pasture->DoesPastureHaveCapacity()) return;
    int count = 0;
    // The hunter is offered only the room left and reports through count how many it gave; on
    // false the pasture stays as it was.
    if (!hunter.TryUnloadAnimals(*pasture->PastureAnimalInfo(), pasture->LeftCapacity(), count)) return;
    // The count is updated at once, while SpawnAnimal brings the animals in one every 0.25
    // seconds. The next unload may come sooner than that, so it must not depend on animals still
    // arriving.
    pasture->UpdateAnimalCount(count);
    pasture->SpawnAnimal(hunter.transform(), count);
}
