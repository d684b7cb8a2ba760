#include "ranch/customer/behaviour/Customer_PayOutAction.h"

#include "core/agent/Agent.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"
#include "ranch/pasture/PastureHandler.h"

void Customer_PayOutAction::OnStateEnter(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    // Coming back from a place in the line buys nothing more.
    if (!values.isWaitingInPayLine) {
        // The decision that led here has just found the order available.
        values.myAnimals = values.myPasture->GetAnimal(*values.order);
        values.hasPayOutActionStarted = false;
        values.isWaitingInPayLine = false;
    }
    values.SetAnimalsPayOutValues(agent);
}

void Customer_PayOutAction::OnStateExit(Agent&) {}

void Customer_PayOutAction::Act(Agent& agent)
{
    if (!IsAnimalReachedMe(agent)) return;
    CustomerValus& values = *agent.customerValus;
    if (values.hasPayOutActionStarted) IsThereFreeLinePosAheadOfMine(agent);
    CustomerBehaviourHelper::SteerTo(agent, values.payLinePos);
}

bool Customer_PayOutAction::IsAnimalReachedMe(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    if (values.isWaitingInPayLine) return false;
    CashStackHandler* cashier = CashStackHandler::Instance();
    // While cash is stacked or the line is full, a customer on its way keeps its old destination.
    if (!cashier || !cashier->IsJoiningLineValid()) return false;
    if (values.hasPayOutActionStarted) return true;
    if (!values.IsAllAnimalReachedCustomer()) return false;
    values.payLinePos = cashier->GetPayLinePos(values.customerWidth, values.payLineIndex);
    CustomerBehaviourHelper::SetWalkingPose(agent);
    values.hasPayOutActionStarted = true;
    return true;
}

bool Customer_PayOutAction::IsThereFreeLinePosAheadOfMine(Agent& agent)
{
    return CustomerBehaviourHelper::IsThereFreeLinePosAheadOfMine(agent);
}
