/*
 * Steers the navigation agent to a point behind the customer, sent anew at each Act because the
 * customer moves. The spacing comes from currentAnimalDstToCustomer, which Act changes on the
 * first arrival and then leaves alone, latched by hasReachedCustomer.
 */
#include "animals/behaviour/Animal_FollowCustomerAction.h"

#include "animals/AnimalData.h"
#include "animals/AnimalValues.h"
#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"

void Animal_FollowCustomerAction::OnStateEnter(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    agent.myAnimator->SetBool("IsWalking", true);
    agent.myAnimator->SetBool("IsRunning", false);
    agent.myAnimator->SetFloat("WlakSpeedCo", 1.0f);
    // Left set, this flag would make Animal_FollowCusTomerToIdleDecision return true at its first
    // test.
    values.isWaitingInLine = false;
    if (values.addPopintBackEvent) values.addPopintBackEvent();  // its pasture walk points are free again
    agent.navMeshAgent->updateRotation = true;
    agent.navMeshAgent->areaMask = AreaMask(values.data->followCustomerAreas);
}

void Animal_FollowCustomerAction::OnStateExit(Agent&) {}

void Animal_FollowCustomerAction::Act(Agent& agent)
{
    AnimalValues& values = *agent.animalValues;
    engine::NavMeshAgent& nav = *agent.navMeshAgent;
    nav.areaMask = AreaMask(values.data->followCustomerAreas);
    const engine::Transform* customer = values.customerTransform;
    // Without a customer the agent keeps its last destination.
    if (!customer) return;
    const engine::Vector3 customerPos = customer->position();
    nav.SetDestination(customerPos - customer->forward() * values.currentAnimalDstToCustomer);
    nav.isStopped = false;
    if (values.hasReachedCustomer) return;
    // Measured to the customer and not to the spot behind: 1.2 units away gives 1.44 and counts,
    // 1.3 gives 1.69 and does not.
    if ((agent.transform().position() - customerPos).SqrMagnitude() <= kReachedCustomerSqrDistance) {
        values.hasReachedCustomer = true;
        values.currentAnimalDstToCustomer = values.data->animalDistanceToCustomer;
    }
}
