/*
 * Stateless helpers that act on the agent passed in: they write to its navigation agent, animator,
 * transform or CustomerValus. The poses do nothing without an animator, while steering and
 * arriving need a navigation agent.
 */
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "ranch/cashier/CashStackHandler.h"
#include "ranch/customer/CustomerValus.h"

bool CustomerBehaviourHelper::HasArrived(const Agent& customer)
{
    const engine::NavMeshAgent& nav = *customer.navMeshAgent;
    // Until a requested path is ready the distance may not describe the new target, so a pending
    // path counts as not arrived. With a stopping distance of 0.5, 0.4 left is an arrival and 0.6
    // is not.
    return nav.remainingDistance() <= nav.stoppingDistance && !nav.pathPending();
}

void CustomerBehaviourHelper::SteerTo(Agent& customer, const engine::Vector3& target)
{
    engine::NavMeshAgent& nav = *customer.navMeshAgent;
    nav.SetDestination(target);
    nav.isStopped = false;
}

void CustomerBehaviourHelper::SetStandingPose(Agent& customer)
{
    engine::Animator* animator = customer.myAnimator;
    if (!animator) return;
    animator->SetBool("isMoving", false);
    animator->SetBool("isWalking", false);
    animator->SetLayerWeight(kStandingLayer, 1.0f);
}

void CustomerBehaviourHelper::SetWalkingPose(Agent& customer)
{
    engine::Animator* animator = customer.myAnimator;
    if (!animator) return;
    animator->SetBool("isMoving", false);
    animator->SetBool("isWalking", true);
    animator->SetLayerWeight(kStandingLayer, 0.0f);
}

void CustomerBehaviourHelper::Face(Agent& customer, const engine::Vector3& target)
{
    engine::Transform& body = customer.transform();
    body.SetForward((target - body.position()).Normalized());
}

bool CustomerBehaviourHelper::IsThereFreeLinePosAheadOfMine(Agent& customer)
{
    CashStackHandler* cashier = CashStackHandler::Instance();
    if (!cashier || !cashier->IsJoiningLineValid()) return false;
    CustomerValus& values = *customer.customerValus;
    int newIndex = 0;
    engine::Vector3 newPos;
    // The results land in locals first, so a failed check does not overwrite the customer's stored
    // place.
    if (!cashier->CheckAheadPayLineIndexes(values.payLineIndex, values.customerWidth, newIndex, newPos)) return false;
    // Number and position change together: Customer_PayOutAction steers to the position,
    // Customer_ExitAction gives the number back.
    values.payLineIndex = newIndex;
    values.payLinePos = newPos;
    return true;
}
