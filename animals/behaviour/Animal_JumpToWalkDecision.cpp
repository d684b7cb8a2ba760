/*
 * Reads both jump outcomes without clearing them; Animal_WalkAction::SetRandomPos does that when
 * it picks the next destination.
 */
#include "animals/behaviour/Animal_JumpToWalkDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_JumpToWalkDecision::OnStateEnter(Agent&) {}

bool Animal_JumpToWalkDecision::Decide(Agent& agent)
{
    return agent.animalValues->hasJumpedFinished || agent.animalValues->hasJumpedCancelled;
}

void Animal_JumpToWalkDecision::OnStateExit(Agent&) {}
