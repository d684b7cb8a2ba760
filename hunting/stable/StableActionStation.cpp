#include "hunting/stable/StableActionStation.h"

#include <string>

#include "engine/app/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "hunting/hunter/Hunter.h"
#include "hunting/stable/HorseStable.h"
#include "player/movement/CharacterColliderHndler.h"

namespace {
const std::string kPlayerTag = "Player";
}  // namespace

void StableActionStation::Start() { isHorseRiderActive = false; }

void StableActionStation::OnTriggerStay(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag) || hasDoneAction) return;
    const float now = time().time();
    if (!stayTimer) stayTimer.emplace(now, stationActivationTime);
    if (!stayTimer->UpdateTimer(now).IsTimerElapseCompleted()) return;
    if (!mainHunter) {
        const auto* character = other.gameObject().GetComponent<CharacterColliderHndler>();
        if (character && character->Hunter) mainHunter = &character->Hunter->gameObject();
    }
    // A copy: an action may change the list it was fired from.
    const std::vector<std::function<void()>> actions = onStationAtivation;
    for (const auto& action : actions)
        if (action) action();
}

void StableActionStation::OnTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    stayTimer.reset();
    hasDoneAction = false;
}

void StableActionStation::OnStableActivated()
{
    // Switching a character off reports its leaving the mat at once; the swap still counts
    // for this stay, so hasDoneAction is set last.
    if (isHorseRiderActive) {
        horseStable->DeActiveHorseRider();
        if (mainHunter) mainHunter->SetActive(true);
        isHorseRiderActive = false;
    } else {
        isHorseRiderActive = true;
        if (mainHunter) mainHunter->SetActive(false);
        horseStable->ActivateHorseRider();
    }
    hasDoneAction = true;
}
