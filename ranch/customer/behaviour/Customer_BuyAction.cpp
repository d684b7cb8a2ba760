#include "ranch/customer/behaviour/Customer_BuyAction.h"

#include "core/agent/Agent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/scene/Transform.h"
#include "ranch/customer/CustomerData.h"
#include "ranch/customer/CustomerValus.h"
#include "ranch/customer/behaviour/CustomerBehaviourHelper.h"
#include "ranch/pasture/PastureHandler.h"

void Customer_BuyAction::OnStateEnter(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    CustomerBehaviourHelper::Face(agent, values.pasturePos);
    values.isChangingBuyActionValid = false;
    values.isCustomerChangingPasturePos = false;
    values.isCustomerAtPasture = true;
    values.currentBuyAction = 1;
    const engine::Vector2 range = values.data->buyActionRange;
    // From the whole part of x up to, not including, the whole part of y; x alone when equal.
    values.buyActionCount =
        agent.app().random().Range(engine::Mathf::TruncToInt(range.x), engine::Mathf::TruncToInt(range.y));
    SetBuyAnim(agent);
}

void Customer_BuyAction::OnStateExit(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    if (values.myPasture) values.myPasture->AddPointToQueue(values.currentPastureTransform);
}

void Customer_BuyAction::Act(Agent& agent)
{
    CustomerValus& values = *agent.customerValus;
    if (values.isCustomerChangingPasturePos) {
        if (!CustomerBehaviourHelper::HasArrived(agent)) return;
        values.currentBuyAction += 1;
        values.isCustomerChangingPasturePos = false;
        SetBuyAnim(agent);
        CustomerBehaviourHelper::Face(agent, values.pasturePos);
        return;
    }
    if (!values.isChangingBuyActionValid || values.buyActionCount < values.currentBuyAction) return;

    // On to another standing point: this one goes back to the pasture's queue first, so the
    // customer may be sent to the point it stands on when no other is free.
    values.myPasture->AddPointToQueue(values.currentPastureTransform);
    values.currentPastureTransform = values.myPasture->GetPoint();
    values.currentPasturePos = values.currentPastureTransform->position();
    CustomerBehaviourHelper::SteerTo(agent, values.currentPasturePos);
    CustomerBehaviourHelper::SetWalkingPose(agent);
    values.isChangingBuyActionValid = false;
    values.isCustomerChangingPasturePos = true;
}

void Customer_BuyAction::SetBuyAnim(Agent& agent)
{
    CustomerBehaviourHelper::SetStandingPose(agent);
    const int look = agent.app().random().Range(-1, 2);
    if (engine::Animator* animator = agent.myAnimator) {
        animator->SetBool("Customer_IsIdle", look == 0);
        animator->SetInteger("Customer_Shop", look);
    }
}
