/*
 * Ends the walk to the pay line and, on the way out of that state, registers the payment whose
 * callback later releases the customer.
 */
#include "ranch/customer/behaviour/Customer_PayOutToIdleDecision.h"

#include <functional>

#include "core/agent/Agent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/CustomerOrders.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_PayOutToIdleDecision::OnStateEnter(Agent&) {}

bool Customer_PayOutToIdleDecision::Decide(Agent& agent)
{
    // Standing at the pasture would also pass the arrival test; the flag, raised in the same Act
    // that steers to the line, rules that out.
    return agent.customerValus->hasPayOutActionStarted && CustomerBehaviourHelper::HasArrived(agent);
}

void Customer_PayOutToIdleDecision::OnStateExit(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    CashStackHandler* cashier = CashStackHandler::Instance();
    // The waiting flag is still false only on the first exit, so it keeps the payment from being
    // handed over twice; it must be tested before it is set below.
    if (!values.isWaitingInPayLine && cashier) {
        // The cashier calls back once this payment is stacked; a customer gone with its scene
        // by then has nothing left to do.
        const engine::WeakRef<Agent> self(&agent);
        cashier->SetStackInfo(values.order->OrdersCost(), &agent.transform(), [self] {
            if (Agent* customer = self.Get()) customer->customerValus->OnStackingFinished();
        });
    }
    values.isWaitingInPayLine = true;
    values.OnWaitInLine();
    if (cashier) CustomerBehaviourHelper::Face(agent, cashier->transform().position());
}
