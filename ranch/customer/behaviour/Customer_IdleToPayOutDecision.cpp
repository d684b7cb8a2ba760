/*
 * Decides whether an idle customer starts buying, and uses its regular evaluation to move a queued
 * one up.
 */
#include "ranch/customer/behaviour/Customer_IdleToPayOutDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_IdleToPayOutDecision::OnStateEnter(Agent&) {}

bool Customer_IdleToPayOutDecision::Decide(Agent& agent)
{
    const CustomerValus& values = *agent.customerValus;
    // The result is ignored: the call matters for updating payLineIndex and payLinePos, and a
    // waiting customer gets false below either way.
    if (values.isWaitingInPayLine) IsThereFreeLinePosAheadOfMine(agent);
    return !values.isWaitingInPayLine && values.isCustomerAtPasture && values.IsMyOrderAvailable();
}

void Customer_IdleToPayOutDecision::OnStateExit(Agent&) {}

bool Customer_IdleToPayOutDecision::IsThereFreeLinePosAheadOfMine(Agent& agent)
{
    return CustomerBehaviourHelper::IsThereFreeLinePosAheadOfMine(agent);
}
