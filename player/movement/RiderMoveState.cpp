/*
 * Adds a run animation and a barrier at the market floor to the base movement. Each physics step
 * first updates the floor kind, then turns the owner's drag direction into moveDir, then probes
 * the ground ahead. Only when the probe finds no market floor does the base class move and turn
 * the character.
 */
#include "player/movement/RiderMoveState.h"

#include "core/events/LegacyGameEvent.h"
#include "engine/anim/Animator.h"
#include "engine/app/Time.h"
#include "player/movement/CharacterData.h"
#include "player/movement/CharacterMovment.h"
#include "tutorial/TutorialHelper.h"
#include "tutorial/TutorialManager.h"

namespace {
const char* const kIsRunning = "IsRunning";
// How far ahead of this step's stride the horse looks for the market floor, in strides.
constexpr float kLookAheadStrides = 10.0f;
}  // namespace

void RiderMoveState::OnStateChanged()
{
    isJustEnteredMoveState = true;
    MoveState_Base::OnStateChanged();
}

void RiderMoveState::Move()
{
    CheckTheFloor();
    CharacterMovment& owner = *Character();
    moveDir = HeadingOf(owner.MoveDirection());

    const float stride = time().fixedDeltaTime() * owner.CurrentSpeed();
    // Probes along the drag, not the current heading, so pulling away from the market frees the
    // horse at once. At 5 units per second and a 0.02 s step the stride is 0.1, so the probe lies
    // 1 unit ahead; at speed 0 it is right above the character.
    const engine::Vector3 probe = owner.rgPosition() + moveDir * (stride * kLookAheadStrides) + engine::Vector3::up();
    if (!owner.IsCharacterGrounded(data->marketLayer, probe)) {
        MoveState_Base::Move();
        return;
    }
    // Neither moves nor turns; the horse step of the tutorial may want to know.
    if (horseRiderTutorial && horseRiderTutorial->IsThisAvailable())
        if (TutorialManager* tutorial = TutorialManager::Instance())
            if (LegacyGameEvent* actions = tutorial->ThisStepActionsEvent(horseRiderTutorial->stepIndex)) actions->Raise();
}

void RiderMoveState::CheckTheFloor() { CheckTheFloorUnder(isJustEnteredMoveState); }

void RiderMoveState::OnStartCharactertMovement()
{
    // Also reached from the base's OnStateChanged, so the run flag is set even when no drag
    // started the move.
    CharacterAnimator()->SetBool(kIsRunning, true);
    MoveState_Base::OnStartCharactertMovement();
}

void RiderMoveState::OnCharacterMoving(DragInput input) { MoveState_Base::OnCharacterMoving(input); }

void RiderMoveState::OnCharacterCompleteStop()
{
    MoveState_Base::OnCharacterCompleteStop();
    CharacterAnimator()->SetBool(kIsRunning, false);
}
