/*
 * Answers from isInHunterField as it stands at each call, so a single call outside the field is
 * enough.
 */
#include "animals/behaviour/Animal_EscapeToWalkDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_EscapeToWalkDecision::OnStateEnter(Agent&) {}

bool Animal_EscapeToWalkDecision::Decide(Agent& agent) { return !agent.animalValues->isInHunterField; }

void Animal_EscapeToWalkDecision::OnStateExit(Agent&) {}
