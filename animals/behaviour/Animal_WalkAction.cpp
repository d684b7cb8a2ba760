/*
 * Drives the agent toward walkDes and has that point replaced on request.
 * Animal_WalkToIdleDecision raises shouldChooseAnotherDes, and Act answers it through
 * SetRandomPos, which calls setIdleRandomDestination and lowers the flag. SetRandomPos also
 * settles the outcome of a jump, so entering this state after one clears the jump's flag.
 */
#include "animals/behaviour/Animal_WalkAction.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

void Animal_WalkAction::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    const AnimalData& data = *values.data;
    engine::NavMeshAgent& nav = *agent.navMeshAgent;
    SetRandomPos(agent);
    nav.autoTraverseOffMeshLink = false;  // a link on the way leads to the jump state
    values.shouldChooseAnotherDes = false;
    agent.myAnimator->SetBool("IsWalking", true);
    agent.myAnimator->SetBool("IsRunning", false);
    nav.updatePosition = true;
    nav.updateRotation = true;
    nav.speed = data.animalWalkSpeed;
    nav.acceleration = data.animalWalkAcceleration;
    nav.angularSpeed = data.animalWalkAngularSpeed;
    // Drops any path left from the state before; Act sends walkDes at its first call.
    nav.ResetPath();
    nav.isStopped = false;
}

void Animal_WalkAction::OnStateExit(Agent&) {}

void Animal_WalkAction::Act(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    agent.navMeshAgent->SetDestination(values.walkDes);
    // The squared speed saturates at 1: moving at 0.5 units per second gives 0.25, and 1 or faster
    // gives 1.
    agent.myAnimator->SetFloat("WlakSpeedCo", engine::Mathf::Clamp01(agent.navMeshAgent->velocity().SqrMagnitude()));
    if (values.shouldChooseAnotherDes) SetRandomPos(agent);  // sent to the agent at the next step
}

void Animal_WalkAction::SetRandomPos(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    engine::Random& random = agent.app().random();
    engine::Transform& body = agent.transform();
    // Marks the first destination after a landing and is cleared at once, so that later picks use
    // the ordinary walk range.
    if (values.hasJumpedFinished) {
        values.hasJumpedFinished = false;
        // The jump moved the animal without the agent: put the agent where the animal landed.
        agent.navMeshAgent->Warp(body.position());
        const engine::Vector2 range = values.data->afterJumpWalkRange;
        // The draw serves twice, as the distance ahead and as the range passed on: with r = 3 the
        // centre lies 3 units in front of the animal.
        const float r = random.Range(range.x, range.y);
        if (values.setIdleRandomDestination)
            values.setIdleRandomDestination(body.position() + body.forward() * r, r, 0.0f);
    } else {
        const float r = random.Range(values.walkRange.x, values.walkRange.y);
        if (values.setIdleRandomDestination)
            values.setIdleRandomDestination(body.position(), r, values.offDisWalkRange);
        // A cancelled jump moved nothing and needs no warp, but its flag must go, or
        // Animal_JumpToWalkDecision would end the next jump at once.
        values.hasJumpedCancelled = false;
    }
    values.shouldChooseAnotherDes = false;
}
