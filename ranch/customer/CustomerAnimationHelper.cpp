/*
 * Compares each animation event's name with the two known names and forwards a match to the
 * customer; other names, and events that arrive while no customer is set, are dropped.
 */
#include "ranch/customer/CustomerAnimationHelper.h"

#include "engine/anim/AnimationEvent.h"
#include "ranch/customer/Customer.h"

void CustomerAnimationHelper::OnFootStepParticle()
{
    if (customer) customer->PlayStepsParticle();
}

void CustomerAnimationHelper::OnBuyAnimationActionsDone()
{
    if (customer) customer->OnCustomerBuyActionDone();
}

void CustomerAnimationHelper::OnAnimationEvent(const engine::AnimationEvent& event)
{
    if (event.functionName == kFootStepEvent)
        OnFootStepParticle();
    else if (event.functionName == kBuyActionDoneEvent)
        OnBuyAnimationActionsDone();
}
