/*
 * Passes isFollowingCustomerValid straight through, without waiting for the current walk to reach
 * its destination.
 */
#include "animals/behaviour/Animal_WalkToFollowDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_WalkToFollowDecision::OnStateEnter(Agent&) {}

bool Animal_WalkToFollowDecision::Decide(Agent& agent) { return agent.animalValues->isFollowingCustomerValid; }

void Animal_WalkToFollowDecision::OnStateExit(Agent&) {}
