/*
 * Sets the walking pose once and renews the destination on every Act, so a changed
 * currentPasturePos is followed.
 */
#include "ranch/customer/behaviour/Customer_EnterMarketAction.h"

#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"

void Customer_EnterMarketAction::OnStateEnter(Agent& agent) { CustomerBehaviourHelper::SetWalkingPose(agent); }

void Customer_EnterMarketAction::OnStateExit(Agent& agent)
{
    // The standing layer is still at 0 here; Customer_BuyAction raises it through SetStandingPose.
    if (agent.myAnimator) agent.myAnimator->SetBool("isWalking", false);
}

void Customer_EnterMarketAction::Act(Agent& agent)
{
    CustomerBehaviourHelper::SteerTo(agent, agent.customerValus->currentPasturePos);
}
