/*
 * Wraps the steps of MoveState_Base with the floor check, the heading and the run animation of a
 * character on foot.
 */
#include "player/movement/CharacterMoveState.h"

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "player/movement/CharacterMovment.h"

namespace {
const char* const kIsMoving = "isMoving";
const char* const kRunSpeed = "RunSpeed";
}  // namespace

void CharacterMoveState::OnStateChanged()
{
    isJustEnteredMoveState = true;
    MoveState_Base::OnStateChanged();
}

void CharacterMoveState::Move()
{
    CheckTheFloor();
    moveDir = HeadingOf(Character()->MoveDirection());
    MoveState_Base::Move();
}

void CharacterMoveState::CheckTheFloor()
{
    CheckTheFloorUnder(isJustEnteredMoveState);
}

void CharacterMoveState::OnStartCharactertMovement()
{
    CharacterAnimator()->SetBool(kIsMoving, true);
    // Picks up the blend the animator has now, so that the run builds on it instead of starting
    // from zero.
    currentMoveBlendValue = CharacterAnimator()->GetFloat(kRunSpeed);
    MoveState_Base::OnStartCharactertMovement();
}

void CharacterMoveState::OnCharacterMoving(DragInput input)
{
    MoveState_Base::OnCharacterMoving(input);
    // The factor 3 saturates the blend early: strength 0.2 plus a start value of 0.1 gives 0.9,
    // and any sum from one third up gives 1.
    CharacterAnimator()->SetFloat(kRunSpeed, engine::Mathf::Clamp01((input.strength + currentMoveBlendValue) * 3.0f));
}

void CharacterMoveState::OnCharacterCompleteStop()
{
    MoveState_Base::OnCharacterCompleteStop();
    CharacterAnimator()->SetBool(kIsMoving, false);
    // Read before the reset on the next line, or the stored value would be 0.
    currentMoveBlendValue = CharacterAnimator()->GetFloat(kRunSpeed);
    CharacterAnimator()->SetFloat(kRunSpeed, 0.0f);
}
