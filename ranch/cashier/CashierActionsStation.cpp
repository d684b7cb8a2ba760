/*
 * Times the player's stay on the cashier mat and passes presence on to the cashier. The first step
 * of a stay starts the timer, and once it has elapsed the bound actions run, StackTheCash among
 * them when set up so. Leaving clears the timer and reports absence.
 */
#include "ranch/cashier/CashierActionsStation.h"

#include <string>

#include "engine/app/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "ranch/cashier/CashStackHandler.h"

namespace {
const std::string kPlayerTag = "Player";
}  // namespace

void CashierActionsStation::StackTheCash()
{
    if (cashStackHandler) cashStackHandler->SetCashierStatus(true);
}

void CashierActionsStation::OnTriggerStay(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    const float now = time().time();
    if (!onStationActivationTimer) onStationActivationTimer.emplace(now, stationActivationTime);
    // The elapsed timer is not restarted, so later steps pass straight through: entering at 10.0
    // with a wait of 0.3 lets steps from about 10.3 on fire.
    if (!onStationActivationTimer->UpdateTimer(now).IsTimerElapseCompleted()) return;
    // A copy: an action may change the list it was fired from.
    const std::vector<std::function<void()>> actions = onStationAction;
    for (const auto& action : actions)
        if (action) action();
}

void CashierActionsStation::OnTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    onStationActivationTimer.reset();
    if (cashStackHandler) cashStackHandler->SetCashierStatus(false);
}
