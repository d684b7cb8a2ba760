/*
 * Frees the pay-line place on entry, then steers to the exit until arrival triggers
 * OnExitShopping, which switches the customer off.
 */
#include "ranch/customer/behaviour/Customer_ExitAction.h"

#include "core/agent/Agent.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_ExitAction::OnStateEnter(Agent& agent)
{
    if (CashStackHandler* cashier = CashStackHandler::Instance())
        cashier->OnCustomerLeft(agent.customerValus->payLineIndex);
    CustomerBehaviourHelper::SetWalkingPose(agent);
}

void Customer_ExitAction::OnStateExit(Agent&) {}

void Customer_ExitAction::Act(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    // Steering comes before the arrival test so that the test concerns the exit, not the place
    // just left.
    CustomerBehaviourHelper::SteerTo(agent, values.exitPoint);
    if (CustomerBehaviourHelper::HasArrived(agent)) values.OnExitShopping(agent);
}
