/*
 * Runs a countdown held in the animal's values while the targeting flag is set, and turns its
 * completion into a catch on exit. Decide starts, advances or clears the timer, and OnStateExit
 * reads the finished timer before clearing it, so the methods work together through AnimalValues
 * and not through members of the class.
 */
#include "animals/behaviour/Animal_EscapeToCatchDecision.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/app/Time.h"
#include "hunting/feedback/AnimalsHP.h"
#include "hunting/feedback/AnimalsHPHandler.h"

namespace {

void StartCatchCountdown(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const float catchTime = values.data->catchTime;
    values.catchTimer = Timer(agent.time().time(), catchTime);
    AnimalsHPHandler* bars = AnimalsHPHandler::Instance();
    // Without a bar handler or a position for the bar the countdown still runs, with myHP left
    // null.
    values.myHP = bars && values.hpPos ? bars->SpawnHpBar(*values.hpPos, catchTime) : nullptr;
}

}  // namespace

void Animal_EscapeToCatchDecision::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    if (values.isInTargetedByHunter) {
        StartCatchCountdown(agent);
    } else {
        values.catchTimer.reset();
        values.myHP = nullptr;
    }
}

bool Animal_EscapeToCatchDecision::Decide(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    if (values.isInTargetedByHunter) {
        // Targeting that begins after the state was entered starts its countdown here, so the
        // dereference below never meets an empty timer.
        if (!values.catchTimer) StartCatchCountdown(agent);
        return values.catchTimer->UpdateTimer(agent.time().time()).IsTimerElapseCompleted();
    }
    // A break in targeting: the countdown starts over and the bar goes away.
    values.catchTimer.reset();
    if (values.myHP && values.myHP->onAnimalEscaped) values.myHP->onAnimalEscaped();
    values.myHP = nullptr;
    return false;
}

void Animal_EscapeToCatchDecision::OnStateExit(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    // The flag and the timer are tested before the lines below clear them; an exit with the
    // countdown unfinished calls nothing.
    if (values.isInTargetedByHunter && values.catchTimer && values.catchTimer->IsTimerElapseCompleted() &&
        values.onAnimalCought) {
        // A copy: the catch empties onAnimalCought while it runs.
        const auto catchAnimal = values.onAnimalCought;
        catchAnimal();
    }
    values.isInTargetedByHunter = false;
    values.catchTimer.reset();
}
