/*
 * Reads the customer's state through two optional callbacks, either of which suffices; an unset
 * one counts as false, so with neither set the animal stays idle.
 */
#include "animals/behaviour/Animal_IdleToFollowDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_IdleToFollowDecision::OnStateEnter(Agent&) {}

bool Animal_IdleToFollowDecision::Decide(Agent& agent)
{
    const AnimalValues& values = *agent.animalValues;
    if (values.isWaitingInLine || !values.hasReachedCustomer) return false;
    return (values.hasCustomerStartedPayAction && values.hasCustomerStartedPayAction()) ||
           (values.isCustomerWaitingInLine && values.isCustomerWaitingInLine());
}

void Animal_IdleToFollowDecision::OnStateExit(Agent&) {}
