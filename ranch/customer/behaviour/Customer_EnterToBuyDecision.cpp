/*
 * Tests arrival alone, so it relies on Customer_EnterMarketAction having set the destination
 * before the answer means anything.
 */
#include "ranch/customer/behaviour/Customer_EnterToBuyDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_EnterToBuyDecision::OnStateEnter(Agent&) {}

bool Customer_EnterToBuyDecision::Decide(Agent& agent) { return CustomerBehaviourHelper::HasArrived(agent); }

void Customer_EnterToBuyDecision::OnStateExit(Agent&) {}
