#pragma once
// The horse rider: a run flag ("IsRunning"), and the horse will not step onto the market floor.
#include "player/movement/MoveState_Base.h"

class TutorialHelper;

class RiderMoveState : public MoveState_Base {
public:
    TutorialHelper* horseRiderTutorial = nullptr;  // may be empty
    bool isJustEnteredMoveState = false;

    CharacterMovment* Character() const override { return character; }
    bool IsMoving() const override { return isMoving; }
    engine::Transform* Parent() const override { return parent; }
    engine::Animator* CharacterAnimator() const override { return characterAnimator; }
    void OnStateChanged() override;
    // Stops at the edge of the market floor while the drag points into it.
    void Move() override;
    void RegisterInputEvents() override { RegisterMoveHandlers(); }
    void UnRegisterInputEvents() override { UnRegisterMoveHandlers(); }
    void OnStartCharactertMovement() override;
    void OnCharacterMoving(DragInput input) override;
    void OnCharacterCompleteStop() override;

    void CheckTheFloor();
};
