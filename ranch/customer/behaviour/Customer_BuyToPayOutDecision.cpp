/*
 * Shares its shopping tests with Customer_BuyToIdleDecision and differs in the order test alone,
 * so for the same state and stock only one can agree.
 */
#include "ranch/customer/behaviour/Customer_BuyToPayOutDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/CustomerValus.h"

void Customer_BuyToPayOutDecision::OnStateEnter(Agent&) {}

bool Customer_BuyToPayOutDecision::Decide(Agent& agent)
{
    const CustomerValus& values = *agent.customerValus;
    return !values.isCustomerChangingPasturePos && values.currentBuyAction > values.buyActionCount &&
           values.IsMyOrderAvailable();
}

void Customer_BuyToPayOutDecision::OnStateExit(Agent&) {}
