/*
 * Lets the animal out of its holding state on a single flag, read afresh at each Decide.
 */
#include "animals/behaviour/Animal_NullToIdle.h"

#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"

void Animal_NullToIdle::OnStateEnter(Agent&) {}

bool Animal_NullToIdle::Decide(Agent& agent) { return agent.animalValues->hasAnimalPlacedOnPasture; }

void Animal_NullToIdle::OnStateExit(Agent&) {}
