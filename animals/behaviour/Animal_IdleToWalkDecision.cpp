/*
 * Joins a random rest with a repeated chance draw: OnStateEnter starts the timer, and Decide
 * reaches the draw only after it has elapsed.
 */
#include "animals/behaviour/Animal_IdleToWalkDecision.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"

void Animal_IdleToWalkDecision::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const engine::Vector2 range = values.data->idleStateSafeTimeRange;
    values.idleToWalkTimer = Timer(agent.time().time(), agent.app().random().Range(range.x, range.y));
}

// idleToWalkChance is a threshold and not a probability: drawing from 0 to 1 against 0.75, say,
// passes about one step in four, so raising it lengthens the rest.
bool Animal_IdleToWalkDecision::Decide(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    if (!values.idleToWalkTimer) return false;
    // Updated ahead of the line check, so the rest also counts down while the animal waits in
    // line.
    if (!values.idleToWalkTimer->UpdateTimer(agent.time().time()).IsTimerElapseCompleted()) return false;
    if (values.isWaitingInLine) return false;
    // Drawn anew every step once the idle period is over, until it passes.
    return agent.app().random().Range(data.idleToWalkChanceRange.x, data.idleToWalkChanceRange.y) >=
           data.idleToWalkChance;
}

void Animal_IdleToWalkDecision::OnStateExit(Agent&) {}
