/*
 * Picks the footstep event out of the clip events by name and forwards it to moveState, ignoring
 * other names.
 */
#include "player/movement/CharacterAnimationHelper.h"

#include "player/movement/CharacterMovment.h"
#include "player/movement/MoveState_Base.h"

void CharacterAnimationHelper::OnFootStepParticle() { characterMovment->moveState->PlayStepsParticle(); }

void CharacterAnimationHelper::OnAnimationEvent(const engine::AnimationEvent& event)
{
    if (event.functionName == kFootStepEvent) OnFootStepParticle();
}
