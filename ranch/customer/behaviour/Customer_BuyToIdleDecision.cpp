/*
 * Lets the customer idle only between moves and past the drawn limit: with a limit of 2 the
 * counter must reach 3.
 */
#include "ranch/customer/behaviour/Customer_BuyToIdleDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/CustomerValus.h"

void Customer_BuyToIdleDecision::OnStateEnter(Agent&) {}

bool Customer_BuyToIdleDecision::Decide(Agent& agent)
{
    const CustomerValus& values = *agent.customerValus;
    return !values.isCustomerChangingPasturePos && values.currentBuyAction > values.buyActionCount &&
           !values.IsMyOrderAvailable();
}

void Customer_BuyToIdleDecision::OnStateExit(Agent&) {}
