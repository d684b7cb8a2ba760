/*
 * Pairs the view-cone flag with hasAnimalHunted, so an animal already hunted does not flee even
 * while inside the field.
 */
#include "animals/behaviour/Animal_ToEscapeDecision.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_ToEscapeDecision::OnStateEnter(Agent&) {}

bool Animal_ToEscapeDecision::Decide(Agent& agent)
{
    return agent.animalValues->isInHunterField && !agent.animalValues->hasAnimalHunted;
}

void Animal_ToEscapeDecision::OnStateExit(Agent&) {}
