/*
 * Judges a walk by arrival first and by elapsed time second; only arrival can return true.
 * Otherwise it raises shouldChooseAnotherDes, which Animal_WalkAction clears once it has picked
 * anew.
 */
#include "animals/behaviour/Animal_WalkToIdleDecision.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/nav/NavMeshAgent.h"

void Animal_WalkToIdleDecision::OnStateEnter(Agent& agent)
{
    agent.animalValues->walkTimer = Timer(agent.time().time(), agent.animalValues->data->maxWalkStateTime);
}

bool Animal_WalkToIdleDecision::Decide(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    const engine::NavMeshAgent& nav = *agent.navMeshAgent;
    const float now = agent.time().time();
    if (values.walkTimer) values.walkTimer->UpdateTimer(now);
    // While a path is still being computed the remaining distance says nothing about the new
    // destination, so pathPending must be false too.
    if (nav.remainingDistance() <= nav.stoppingDistance && !nav.pathPending()) {
        const engine::Vector2 range = data.walkToIdleStateChanceRange;
        // With a range of 0 to 1 and a walkToIdleStateChance of 0.7, say, about three draws in ten
        // end in rest.
        if (agent.app().random().Range(range.x, range.y) >= data.walkToIdleStateChance) return true;
        values.shouldChooseAnotherDes = true;  // walk on: the walk action picks a new destination
        return false;
    }
    // Not there in maxWalkStateTime: give this destination up, once per timer.
    if (values.walkTimer && values.walkTimer->IsTimerElapseCompleted() && !values.shouldChooseAnotherDes) {
        values.shouldChooseAnotherDes = true;
        // Without a restart the elapsed timer would reject the next destination as soon as the
        // flag was lowered.
        values.walkTimer = Timer(now, data.maxWalkStateTime);
    }
    return false;
}

void Animal_WalkToIdleDecision::OnStateExit(Agent&) {}
