/*
 * Does its work on entry, standing pose first and idle flag second; the waiting needs no step of
 * its own.
 */
#include "ranch/customer/behaviour/Customer_IdleAction.h"

#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_IdleAction::OnStateEnter(Agent& agent)
{
    CustomerBehaviourHelper::SetStandingPose(agent);
    if (agent.myAnimator) agent.myAnimator->SetBool("Customer_IsIdle", true);
}

void Customer_IdleAction::OnStateExit(Agent&) {}

void Customer_IdleAction::Act(Agent&) {}
