/*
 * Customer_BuyAction sets isCustomerAtPasture, which keeps later idling, at the pasture or in
 * line, from starting the walk again.
 */
#include "ranch/customer/behaviour/Customer_IdleToEnterDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/CustomerValus.h"

void Customer_IdleToEnterDecision::OnStateEnter(Agent&) {}

bool Customer_IdleToEnterDecision::Decide(Agent& agent)
{
    const CustomerValus& values = *agent.customerValus;
    return values.isCustomerReadyToEnter && !values.isCustomerAtPasture;
}

void Customer_IdleToEnterDecision::OnStateExit(Agent&) {}
