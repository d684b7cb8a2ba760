/*
 * Reads the flag that OnStackingFinished sets from the cashier's callback, so an unpaid customer
 * stays in line.
 */
#include "ranch/customer/behaviour/Customer_IdleToExitDecision.h"

#include "core/agent/Agent.h"
#include "ranch/customer/CustomerValus.h"

void Customer_IdleToExitDecision::OnStateEnter(Agent&) {}

bool Customer_IdleToExitDecision::Decide(Agent& agent) { return agent.customerValus->isCashStacked; }

void Customer_IdleToExitDecision::OnStateExit(Agent&) {}
