/*
 * Times the player's stay in the trigger and fires the bound actions once the wait is over. The
 * first stay call starts the timer, and leaving clears both the timer and hasDoneAction, so each
 * visit counts from zero.
 */
#include "progression/upgrade/UpgradeActionStation.h"

#include <string>

#include "engine/app/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "progression/upgrade/UpgradeHandler.h"

namespace {
const std::string kPlayerTag = "Player";
}  // namespace

void UpgradeActionStation::OnUpgradeActivate()
{
    // OnTriggerStay only reads this flag. The list must therefore contain this method for the
    // firing to stop until the player leaves.
    hasDoneAction = true;
    if (upgradeHandler) upgradeHandler->OnAboutToUpgradePlayer();
}

void UpgradeActionStation::OnTriggerStay(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag) || hasDoneAction) return;
    const float now = time().time();
    // The wait is fixed when the timer is created; a changed onStationStayTime counts from the
    // next visit.
    if (!stayTimer) stayTimer.emplace(now, onStationStayTime);
    if (!stayTimer->UpdateTimer(now).IsTimerElapseCompleted()) return;
    // A copy: an action may change the list it was fired from.
    const std::vector<std::function<void()>> actions = onStationAction;
    for (const auto& action : actions)
        if (action) action();
}

void UpgradeActionStation::OnTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    stayTimer.reset();
    hasDoneAction = false;
}
