/*
 * Tests the animal's flags in a fixed order, where the first match decides.
 */
#include "animals/behaviour/Animal_FollowCusTomerToIdleDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_FollowCusTomerToIdleDecision::OnStateEnter(Agent&) {}

bool Animal_FollowCusTomerToIdleDecision::Decide(Agent& agent)
{
    const AnimalValues& values = *agent.animalValues;
    if (values.isWaitingInLine) return true;
    // An unset hasCustomerStartedPayAction counts the same as one returning true: the animal goes
    // on following.
    if (!values.hasCustomerStartedPayAction || values.hasCustomerStartedPayAction()) return false;
    if (!values.hasReachedCustomer) return false;
    // An unset isCustomerWaitingInLine counts as not waiting.
    return !(values.isCustomerWaitingInLine && values.isCustomerWaitingInLine());
}

void Animal_FollowCusTomerToIdleDecision::OnStateExit(Agent&) {}
