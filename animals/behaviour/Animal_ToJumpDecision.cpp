/*
 * Joins the two ways into a jump; Animal_JumpAction then tests the link again to choose its
 * landing, so a link wins when both hold.
 */
#include "animals/behaviour/Animal_ToJumpDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/nav/NavMeshAgent.h"

void Animal_ToJumpDecision::OnStateEnter(Agent&) {}

bool Animal_ToJumpDecision::Decide(Agent& agent)
{
    return agent.navMeshAgent->isOnOffMeshLink() || agent.animalValues->isReachedJumpPointOnEscape;
}

void Animal_ToJumpDecision::OnStateExit(Agent&) {}
